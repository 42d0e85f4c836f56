// What the program shows of its scene: the point a view without a camera looks at (the
// hamster, as the average of its ragdoll's parts), and a frame of the scene drawn on a surface.
// The renderer and the side view take that point from here, so neither looks for the game's
// objects itself.
#pragma once

#include <optional>

#include "platform/core/engine.h"
#include "platform/graphics/graphics.h"
#include "platform/math/vec.h"

namespace app {

/// The average position of the active objects tagged as the ragdoll's; none when there are
/// none.
std::optional<platform::Vec3> HamsterFocus(platform::Engine& engine);

/// Reads the engine's scene into a frame at the surface's size and draws it there.
void DrawScene(platform::Engine& engine, platform::graphics::Surface& surface);

}  // namespace app
