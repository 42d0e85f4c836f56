// A software side view of the physics scene: every active collider drawn as its shape seen
// along the x axis (running direction to the right, up on top), coloured by what it is. It
// needs no window or GPU, so headless runs can write a screenshot of what the simulation does.
#pragma once

#include "platform/core/engine.h"
#include "platform/image/texture2d.h"
#include "platform/math/vec.h"

namespace platform {

struct SideViewOptions {
    int width = 960;
    int height = 540;
    /// Zoom: pixels per world unit.
    float pixelsPerUnit = 48;
    /// World point at the image centre (its x is ignored): what the caller follows.
    Vec3 focus{};
};

/// Draws the engine's active colliders into a new texture.
Texture2D RenderSideView(Engine& engine, const SideViewOptions& options);

}  // namespace platform
