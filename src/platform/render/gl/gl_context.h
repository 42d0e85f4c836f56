// Where the renderer draws: an OpenGL 3.3 core context with its framebuffer, either in an SDL
// window on the desktop, or offscreen (EGL without any display through Mesa's surfaceless
// platform; else a hidden SDL window on the X display, e.g. a virtual one) into a framebuffer
// object of a fixed size. Creation failures give one line and no context, never a crash.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace platform::render {

class GlContext {
  public:
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    /// A resizable, high-DPI aware window of `width` × `height` (screen points) with a GL 3.3
    /// core context, vsync on where the driver offers it.
    static std::unique_ptr<GlContext> OpenWindow(const std::string& title, int width, int height,
                                                 std::string& error);
    /// An offscreen framebuffer of `width` × `height` pixels.
    static std::unique_ptr<GlContext> OpenOffscreen(int width, int height, std::string& error);

    /// Makes the context current and binds the framebuffer to draw into.
    void MakeCurrent();
    /// Pixels of the framebuffer (a window's drawable size follows its resizes).
    int width() const;
    int height() const;
    /// Shows the frame (windows only).
    void Present();
    /// The SDL window, or null offscreen.
    SDL_Window* sdlWindow() const;
    bool vsync() const { return vsync_; }
    /// "window", "EGL surfaceless" or "hidden window".
    const char* kind() const { return kind_; }

  private:
    GlContext() = default;
    bool MakeFramebuffer(std::string& error);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool vsync_ = false;
    const char* kind_ = "window";
};

}  // namespace platform::render
