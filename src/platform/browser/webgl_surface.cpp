#include "platform/browser/webgl_surface.h"

#include <emscripten/html5.h>

#include "platform/browser/page.h"
#include "platform/render/gl/scene_renderer.h"

namespace platform::browser {

namespace {

// Whether the browser draws WebGL on the CPU (no GPU, or one it will not use): what its
// renderer calls itself, from a context made only to ask and let go at once.
// clang-format off
EM_JS(int, nutrun_webgl_in_software, (), {
    var gl = document.createElement('canvas').getContext('webgl2');
    if (!gl)
        return 0;
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose)
        lose.loseContext();
    return /swiftshader|llvmpipe|softpipe|software|basic render/i.test(name) ? 1 : 0;
});
// clang-format on

class CanvasSurface : public graphics::Surface {
  public:
    explicit CanvasSurface(bool* hidden) : hidden_(hidden) {}
    ~CanvasSurface() override {
        if (context_ > 0) {
            emscripten_webgl_make_context_current(context_);
            renderer_.reset();  // its GL objects go while their context still is
            emscripten_webgl_destroy_context(context_);
        }
    }

    bool Init(std::string& error, std::string& warning) {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        attributes.alpha = false;
        attributes.depth = true;
        // A software rasteriser shades every sample of a multisampled pixel: antialiasing there
        // would cost the frame rate most of what it has.
        attributes.antialias = nutrun_webgl_in_software() == 0;
        // The frame is drawn whole every time: the browser may drop it once shown.
        attributes.preserveDrawingBuffer = false;
        context_ = emscripten_webgl_create_context("#canvas", &attributes);
        if (context_ <= 0) {
            error = "this browser has no WebGL 2";
            return false;
        }
        emscripten_webgl_make_context_current(context_);
        renderer_ = std::make_unique<render::SceneRenderer>();
        return renderer_->Init(error, warning);
    }

    void Draw(const render::FrameDrawList& frame) override {
        emscripten_webgl_make_context_current(context_);
        renderer_->Draw(frame);
    }
    int width() const override { return PageWidth(); }
    int height() const override { return PageHeight(); }
    Texture2D Read() const override { return renderer_->ReadPixels(width(), height()); }
    // The browser shows the frame when the animation frame's callback returns.
    void Present() override {}
    graphics::WindowSignals Pump() override {
        PageSignals page = PumpPage();
        if (hidden_)
            *hidden_ = page.hidden;
        return page.window;
    }
    bool vsync() const override { return true; }

  private:
    bool* hidden_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<render::SceneRenderer> renderer_;
};

}  // namespace

std::unique_ptr<graphics::Surface> OpenCanvas(std::string& error, std::string& warning,
                                              bool* hidden) {
    auto surface = std::make_unique<CanvasSurface>(hidden);
    if (!surface->Init(error, warning))
        return nullptr;
    surface->Pump();  // the canvas takes its size before the first frame
    return surface;
}

}  // namespace platform::browser
