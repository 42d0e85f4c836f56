// Reads the engine's scene into a frame's draw list: every enabled ShapeRenderer on an active
// object (at its interpolated pose), the particles as billboards, the main camera (or, with
// none, a view of the hamster), the scene's RenderEnvironment, and the UI canvases as
// screen-space quads in draw order. This is the only place the renderer looks at the scene.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/font.h"

namespace platform::render {

/// The 3D part of the frame: camera, environment, meshes and billboards.
void BuildScene(Engine& engine, FrameDrawList& frame);

/// The UI part: images (colour or sprite), texts, and the controls' states (a pressed or
/// disabled control tints its graphic; a slider draws its fill and handle, a toggle its check).
void BuildUi(Engine& engine, Font& font, FrameDrawList& frame);

/// Both, at a frame size in pixels.
FrameDrawList BuildFrame(Engine& engine, Font& font, int width, int height);

/// How a control's state tints its graphic.
Color TintFor(Color base, int selectableState);

}  // namespace platform::render
