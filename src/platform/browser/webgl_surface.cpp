#include "platform/browser/webgl_surface.h"

#include <emscripten/html5.h>

#include "platform/browser/page.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/screen.h"

namespace platform::browser {

namespace {

class CanvasSurface : public graphics::Surface {
  public:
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
        attributes.antialias = true;
        attributes.preserveDrawingBuffer = true;  // the tests read the shown frame back
        context_ = emscripten_webgl_create_context("#canvas", &attributes);
        if (context_ <= 0) {
            error = "this browser has no WebGL 2";
            return false;
        }
        emscripten_webgl_make_context_current(context_);
        PumpPage();  // the canvas takes its size before the first frame
        renderer_ = std::make_unique<render::SceneRenderer>();
        return renderer_->Init(error, warning);
    }

    void Draw(Engine& engine) override {
        emscripten_webgl_make_context_current(context_);
        renderer_->Draw(engine, Screen::width(), Screen::height());
    }
    Texture2D Read() const override {
        return renderer_->ReadPixels(Screen::width(), Screen::height());
    }
    // The browser shows the frame when the animation frame's callback returns.
    void Present() override {}
    graphics::WindowSignals Pump() override {
        PageSignals page = PumpPage();
        graphics::WindowSignals signals;
        signals.resized = page.resized;
        signals.escape = page.hidden;
        return signals;
    }
    bool vsync() const override { return true; }

  private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<render::SceneRenderer> renderer_;
};

}  // namespace

std::unique_ptr<graphics::Surface> OpenCanvas(std::string& error, std::string& warning) {
    auto surface = std::make_unique<CanvasSurface>();
    if (!surface->Init(error, warning))
        return nullptr;
    return surface;
}

}  // namespace platform::browser
