// The OpenGL 3.3 core renderer (through libepoxy): draws a FrameDrawList into the bound
// framebuffer. Meshes are made once at a few levels of detail and drawn instanced, one draw
// per mesh, level and texture, leaving out of each pass what lies wholly outside its view; one
// directional light with a PCF-filtered shadow map, hemispheric ambient, distance fog and a
// sky gradient; additive billboards; the UI on top in screen space, its labels laid out with
// the given font. Needs a current GL 3.3 context (gl_context.h) for its whole life.
#pragma once

#include <memory>
#include <string>

#include "platform/image/texture2d.h"
#include "platform/render/draw_list.h"

namespace platform::render {

class Font;

/// What one frame cost the GL: draw calls, changes of program, buffers, textures and
/// fixed-function state, the meshes the camera's pass drew and those it left out as outside
/// the view (which may still cast their shadow into it).
struct RenderStats {
    int drawCalls = 0;
    int stateChanges = 0;
    int instances = 0;
    int culled = 0;
};

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Checks the context (3.3 or later), compiles the programs and makes the meshes. False
    /// with one line in `error` (which program failed to compile, with the driver's first line).
    bool Init(std::string& error);
    /// Draws the frame at frame.width × frame.height into the bound framebuffer, a pass at a
    /// time: shadow map, meshes and sky, particles, UI. `font` lays out the frame's labels and
    /// supplies their glyph atlas; null leaves the labels out.
    void Render(const FrameDrawList& frame, Font* font);
    /// The bound framebuffer's pixels, rows top to bottom.
    Texture2D ReadPixels(int width, int height) const;
    const RenderStats& stats() const { return stats_; }

    /// Shadow map edge in texels (a power of two; 2048 by default). Call before Init.
    int shadowMapSize = 2048;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

/// Compiles one program; false with `error` naming it and the driver's first line. For tests
/// of the error path and for the renderer itself.
bool CompileProgram(const char* name, const char* vertex, const char* fragment, unsigned& program,
                    std::string& error);

}  // namespace platform::render
