/*
 * Creates an OpenGL 3.3 core context and keeps it alive together with what it draws into.
 * OpenWindow goes through SDL; OpenOffscreen tries EGL first and falls back to a hidden SDL
 * window, and both offscreen routes end in MakeFramebuffer. Impl holds the raw handles and its
 * destructor frees whichever were made, so a factory that fails half-way just returns null. A
 * non-zero fbo marks a context as offscreen: width, height, Present and sdlWindow branch on it,
 * and MakeCurrent binds it, 0 being the window's own framebuffer.
 */
#include "platform/render/gl/gl_context.h"

#include <SDL2/SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace platform::render {

// Null or zero means not made, and the destructor relies on that. A finished context uses either
// the EGL handles or the SDL ones, not both.
struct GlContext::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext sdlContext = nullptr;
    bool sdlVideo = false;
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;  // of the offscreen framebuffer

    // Order matters: GL objects go while their context still exists, the context before its
    // window, and the video subsystem after both.
    ~Impl() {
        if (fbo) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &color);
            glDeleteRenderbuffers(1, &depth);
        }
        if (sdlContext)
            SDL_GL_DeleteContext(sdlContext);
        if (window)
            SDL_DestroyWindow(window);
        if (sdlVideo)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The context is released from the thread first, since EGL puts off destroying one that is
        // still current.
        if (eglContext != EGL_NO_CONTEXT) {
            eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(eglDisplay, eglContext);
        }
        if (eglDisplay != EGL_NO_DISPLAY)
            eglTerminate(eglDisplay);
    }
};

namespace {

// Starts SDL video with a driver that has a display behind it, or fills error and leaves the
// subsystem stopped. A preset SDL_VIDEODRIVER skips the display check and the x11 hint, but not
// the driver check: with the value dummy, SDL starts, is stopped again and the call fails.
bool StartVideo(std::string& error) {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("SDL_VIDEODRIVER")) {
        if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
            error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
            return false;
        }
        // Straight to X when there is no Wayland, so nothing probes for it and complains.
        if (!set("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a window there is no
    // window for the player.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                   std::strcmp(driver, "evdev") == 0)) {
        // The subsystem did start, so it must be stopped here; callers set sdlVideo, which leaves
        // that to the destructor, after success alone.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display (set DISPLAY or WAYLAND_DISPLAY)";
        return false;
    }
    return true;
}

// SDL uses these attributes when it creates an OpenGL window as well as the context, so this must
// run before SDL_CreateWindow.
void AskForCore33() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// Finds name as a whole word in a space-separated list. A bare strstr would also accept a longer
// name with the same start, such as EGL_EXT_platform_base inside EGL_EXT_platform_base2. A null
// list holds nothing.
bool HasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

}  // namespace

GlContext::~GlContext() = default;

std::unique_ptr<GlContext> GlContext::OpenWindow(const std::string& title, int width, int height,
                                                 std::string& error) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<GlContext> c(new GlContext);
    c->impl_ = std::make_unique<Impl>();
    if (!StartVideo(error))
        return nullptr;
    // Set as soon as video runs, so the early returns below shut it down too.
    c->impl_->sdlVideo = true;
    AskForCore33();
    c->impl_->window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!c->impl_->window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    c->impl_->sdlContext = SDL_GL_CreateContext(c->impl_->window);
    if (!c->impl_->sdlContext) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Adaptive vsync first, then plain vsync; without either the loop paces itself.
    c->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    c->kind_ = "window";
    return c;
}

std::unique_ptr<GlContext> GlContext::OpenOffscreen(int width, int height, std::string& error) {
    std::unique_ptr<GlContext> c(new GlContext);
    c->impl_ = std::make_unique<Impl>();
    Impl& m = *c->impl_;
    m.width = width;
    m.height = height;
    std::string eglError = "EGL has no surfaceless platform";
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
        HasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        m.eglDisplay =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        // The first step that fails skips the rest. eglBindAPI has to precede eglCreateContext,
        // because EGL otherwise makes an OpenGL ES context.
        if (m.eglDisplay != EGL_NO_DISPLAY && eglInitialize(m.eglDisplay, &major, &minor) &&
            eglBindAPI(EGL_OPENGL_API)) {
            const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
            EGLConfig config = nullptr;
            EGLint count = 0;
            eglChooseConfig(m.eglDisplay, configAttribs, &config, 1, &count);
            const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                             3,
                                             EGL_CONTEXT_MINOR_VERSION,
                                             3,
                                             EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                             EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                             EGL_NONE};
            // With no matching config, a context without one is requested; a driver that refuses
            // this leads to the fallback.
            m.eglContext = eglCreateContext(m.eglDisplay, count > 0 ? config : nullptr,
                                            EGL_NO_CONTEXT, contextAttribs);
            if (m.eglContext != EGL_NO_CONTEXT &&
                eglMakeCurrent(m.eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, m.eglContext)) {
                c->kind_ = "EGL surfaceless";
                // There is no fallback from here: once the EGL context is current, a framebuffer
                // that cannot be made is the final error.
                if (c->MakeFramebuffer(error))
                    return c;
                return nullptr;
            }
            eglError = "EGL gives no OpenGL 3.3 core context";
        } else {
            eglError = "EGL surfaceless display does not start";
        }
        // Undone and reset by hand because the object lives on with SDL: a leftover eglContext
        // would make MakeCurrent choose EGL, and the destructor would destroy it again.
        if (m.eglContext != EGL_NO_CONTEXT)
            eglDestroyContext(m.eglDisplay, m.eglContext);
        m.eglContext = EGL_NO_CONTEXT;
        if (m.eglDisplay != EGL_NO_DISPLAY)
            eglTerminate(m.eglDisplay);
        m.eglDisplay = EGL_NO_DISPLAY;
    }
    // A hidden window on whatever X display there is.
    std::string videoError;
    if (!StartVideo(videoError)) {
        error = eglError + "; " + videoError;
        return nullptr;
    }
    m.sdlVideo = true;
    AskForCore33();
    m.window = SDL_CreateWindow("nutrun", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // If the window failed, sdlContext stays null, so the one test below covers both failures.
    if (m.window)
        m.sdlContext = SDL_GL_CreateContext(m.window);
    if (!m.sdlContext) {
        error = eglError + "; no OpenGL 3.3 core context (" + SDL_GetError() + ")";
        return nullptr;
    }
    c->kind_ = "hidden window";
    if (!c->MakeFramebuffer(error))
        return nullptr;
    return c;
}

// Needs the context current. Success leaves the new framebuffer bound; failure leaves what was
// made to Impl's destructor.
bool GlContext::MakeFramebuffer(std::string& error) {
    Impl& m = *impl_;
    // A driver too old to know GL_MAJOR_VERSION leaves this at 0, which fails the test.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3) {
        error = "no OpenGL 3.3 core context";
        return false;
    }
    glGenFramebuffers(1, &m.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glGenRenderbuffers(1, &m.color);
    glBindRenderbuffer(GL_RENDERBUFFER, m.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m.width, m.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.color);
    glGenRenderbuffers(1, &m.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, m.width, m.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is not complete";
        return false;
    }
    return true;
}

void GlContext::MakeCurrent() {
    Impl& m = *impl_;
    if (m.eglContext != EGL_NO_CONTEXT)
        eglMakeCurrent(m.eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, m.eglContext);
    else if (m.sdlContext)
        SDL_GL_MakeCurrent(m.window, m.sdlContext);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
}

int GlContext::width() const {
    if (impl_->fbo)
        return impl_->width;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int GlContext::height() const {
    if (impl_->fbo)
        return impl_->height;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

void GlContext::Present() {
    if (!impl_->fbo && impl_->window)
        SDL_GL_SwapWindow(impl_->window);
}

SDL_Window* GlContext::sdlWindow() const {
    return impl_->fbo ? nullptr : impl_->window;
}

}  // namespace platform::render
