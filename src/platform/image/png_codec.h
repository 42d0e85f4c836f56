// PNG encoding and decoding of textures, on libpng. Decoding never trusts the file: a damaged
// or oversized image is an error message, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/texture2d.h"

namespace platform {

/// The PNG file bytes of `texture` (8-bit RGBA). Returns false with `error` set when the
/// texture's pixel buffer does not match its size or libpng fails.
bool EncodePng(const Texture2D& texture, std::vector<uint8_t>& out, std::string& error);

/// Loads PNG file bytes into `texture`, which takes the image's size and pixels (any PNG
/// colour type is converted to RGBA). On failure returns false, sets `error` and leaves
/// `texture` unchanged.
bool DecodePng(const uint8_t* data, size_t size, Texture2D& texture, std::string& error);

}  // namespace platform
