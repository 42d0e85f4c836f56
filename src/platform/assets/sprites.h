// Sprite images (PNG files below the assets folder) read through the assets' bounded reader,
// and the check a scene makes of every sprite its objects name when it loads, so that a sprite
// that cannot be drawn is an error of the content, headless or not.
#pragma once

#include <string>

#include "platform/image/texture2d.h"

namespace platform {

class SceneObject;

/// The largest sprite file read.
inline constexpr size_t kSpriteFileLimit = size_t{16} << 20;

/// Reads and decodes the sprite at `path` below the assets folder; false with `error` naming
/// the path and why (outside the folder, not a regular file, too large, not a PNG image).
bool LoadSpriteImage(const std::string& path, Texture2D& image, std::string& error);

/// Checks every sprite the objects below `root` name (shape renderers and UI images); each path
/// is checked once per engine. False with `error` naming the object and the sprite.
bool CheckSpritesOf(SceneObject& root, std::string& error);

}  // namespace platform
