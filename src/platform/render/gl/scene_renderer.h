// The GL backend's renderer as a surface uses it: draws a frame's draw list with the GL
// renderer, laying its labels out with the UI font, which is loaded once. Needs a current GL
// context (gl_context.h).
#pragma once

#include <string>

#include "platform/image/texture2d.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/font.h"
#include "platform/render/gl/gl_renderer.h"

namespace platform::render {

class SceneRenderer {
  public:
    /// False with one line in `error` when GL cannot serve. A font that cannot be read is not
    /// fatal: `warning` says so and text is left out.
    bool Init(std::string& error, std::string& warning,
              const std::string& fontPath = kDefaultFontPath);
    /// Draws `frame` at its size into the bound framebuffer.
    void Draw(const FrameDrawList& frame);
    Texture2D ReadPixels(int width, int height) const { return gl_.ReadPixels(width, height); }
    const RenderStats& stats() const { return gl_.stats(); }
    Font& font() { return font_; }
    GlRenderer& gl() { return gl_; }

  private:
    GlRenderer gl_;
    Font font_;
};

}  // namespace platform::render
