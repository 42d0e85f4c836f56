// The renderer as the program uses it: reads the engine's scene and UI into a frame's draw list
// and draws it with the GL renderer, with the UI font loaded once. Needs a current GL context
// (window/gl_context.h).
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/image/texture2d.h"
#include "platform/render/font.h"
#include "platform/render/gl_renderer.h"

namespace platform::render {

class SceneRenderer {
  public:
    /// False with one line in `error` when GL cannot serve. A font that cannot be read is not
    /// fatal: `warning` says so and text is left out.
    bool Init(std::string& error, std::string& warning,
              const std::string& fontPath = kDefaultFontPath);
    /// Draws the current state of `engine` at width × height pixels into the bound framebuffer.
    void Draw(Engine& engine, int width, int height);
    Texture2D ReadPixels(int width, int height) const { return gl_.ReadPixels(width, height); }
    const RenderStats& stats() const { return gl_.stats(); }
    Font& font() { return font_; }
    GlRenderer& gl() { return gl_; }

  private:
    GlRenderer gl_;
    Font font_;
};

}  // namespace platform::render
