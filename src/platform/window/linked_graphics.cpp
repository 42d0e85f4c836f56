#include "platform/window/linked_graphics.h"

#include "platform/audio/openal/openal_output.h"
#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/scene_renderer.h"
#include "platform/window/window_input.h"

namespace platform::window {

namespace {

using render::GlContext;

/// A context with the renderer on it; the renderer goes first, while its context still is.
class GlSurface : public graphics::Surface {
  public:
    /// False with `error` when the renderer cannot serve on the context.
    bool Init(std::unique_ptr<GlContext> context, std::string& error, std::string& warning) {
        context_ = std::move(context);
        context_->MakeCurrent();
        return renderer_.Init(error, warning);
    }
    void Draw(const render::FrameDrawList& frame) override {
        context_->MakeCurrent();
        renderer_.Draw(frame);
    }
    int width() const override { return context_->width(); }
    int height() const override { return context_->height(); }
    Texture2D Read() const override {
        return renderer_.ReadPixels(context_->width(), context_->height());
    }
    void Present() override { context_->Present(); }
    graphics::WindowSignals Pump() override { return input_ ? input_->Pump() : WindowSignals{}; }
    bool vsync() const override { return context_->vsync(); }

    /// Window input: pointer, size and close events as signals.
    void AttachInput() { input_.emplace(context_->sdlWindow()); }

  private:
    std::unique_ptr<GlContext> context_;
    render::SceneRenderer renderer_;
    std::optional<WindowInput> input_;
};

/// The renderer on `context`; null when there is no context (its `error` is set) or the
/// renderer cannot serve on it.
std::unique_ptr<GlSurface> OnContext(std::unique_ptr<GlContext> context, std::string& error,
                                     std::string& warning) {
    if (!context)
        return nullptr;
    auto surface = std::make_unique<GlSurface>();
    if (!surface->Init(std::move(context), error, warning))
        return nullptr;
    return surface;
}

std::unique_ptr<graphics::Surface> OpenWindow(const std::string& title, int width, int height,
                                              std::string& error, std::string& warning) {
    auto surface = OnContext(GlContext::OpenWindow(title, width, height, error), error, warning);
    if (surface)
        surface->AttachInput();
    return surface;
}

std::unique_ptr<graphics::Surface> OpenOffscreen(int width, int height, std::string& error,
                                                 std::string& warning) {
    return OnContext(GlContext::OpenOffscreen(width, height, error), error, warning);
}

}  // namespace

const graphics::Backend& LinkedBackend() {
    static const graphics::Backend backend{OpenWindow, OpenOffscreen, audio::OpenOpenAlOutput};
    return backend;
}

const graphics::Backend* LinkedProvider(std::string&) {
    return &LinkedBackend();
}

}  // namespace platform::window

extern "C" const platform::graphics::Backend* nutrun_graphics_backend() {
    return &platform::window::LinkedBackend();
}
