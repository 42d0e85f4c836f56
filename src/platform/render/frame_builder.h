// Reads the engine's scene into a frame's draw list: every enabled ShapeRenderer on an active
// object (at its interpolated pose), the particles as billboards, the main camera (or, with
// none, a view of the caller's focus point), the scene's RenderEnvironment, and the UI canvases
// as screen-space quads and labels in draw order. This is the only place rendering looks at the
// scene; it runs in the program, and only the list it makes goes to the graphics backend. Text
// is left as labels: measuring glyphs needs the backend's font.
#pragma once

#include <optional>

#include "platform/core/engine.h"
#include "platform/math/vec.h"
#include "platform/render/draw_list.h"

namespace platform::render {

/// The 3D part of the frame: camera, environment, meshes and billboards. With no camera in the
/// scene the view looks at `focus` from behind and above (at (0, 1, 0) without one).
void BuildScene(Engine& engine, FrameDrawList& frame, std::optional<Vec3> focus = {});

/// The UI part: images (colour or sprite), labels, and the controls' states (a pressed or
/// disabled control tints its graphic; a slider draws its fill and handle, a toggle its check).
void BuildUi(Engine& engine, FrameDrawList& frame);

/// Both, at a frame size in pixels.
FrameDrawList BuildFrame(Engine& engine, int width, int height, std::optional<Vec3> focus = {});

/// How a control's state tints its graphic.
Color TintFor(Color base, int selectableState);

}  // namespace platform::render
