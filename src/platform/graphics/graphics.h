// The engine's door to the window, the GL renderer and the sound device. They live in a library
// of their own (SDL2, libepoxy, FreeType, OpenAL and the fifty libraries those pull in) that a
// headless run never loads: the program asks the provider for the backend only when it opens a
// window or renders offscreen. The program's provider loads the graphics module beside the
// executable (graphics_module.h); tests and benchmarks, which link everything, install the
// linked-in one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/core/engine.h"
#include "platform/image/texture2d.h"
#include "platform/ui/screen.h"

namespace platform::graphics {

/// What a window's events asked of the loop since the last Pump.
struct WindowSignals {
    bool quit = false;
    /// Escape, or a phone's back: the game's "back".
    bool escape = false;
    bool resized = false;
};

/// A GL context with the scene renderer drawing into it: a desktop window, or a framebuffer
/// of a fixed size offscreen.
class Surface {
  public:
    virtual ~Surface() = default;
    /// Draws the engine's current scene and UI at the surface's pixel size.
    virtual void Draw(Engine& engine) = 0;
    /// The pixels last drawn.
    virtual Texture2D Read() const = 0;
    /// Shows the drawn frame (a window; nothing offscreen).
    virtual void Present() = 0;
    /// Handles the window's pending events into the engine's input and Screen (nothing
    /// offscreen).
    virtual WindowSignals Pump() = 0;
    /// True when presenting waits for the display.
    virtual bool vsync() const = 0;
};

/// The window stack's entry points. Each returns null with one line in `error` when no
/// context or renderer can be had; `warning` gets one line for what only degrades the
/// picture (a font that cannot be read).
struct Backend {
    /// A resizable window of `width` × `height` screen points; Screen follows its drawable
    /// size and `profile`'s safe area.
    std::unique_ptr<Surface> (*openWindow)(const std::string& title, int width, int height,
                                           const std::optional<DeviceProfile>& profile,
                                           std::string& error, std::string& warning);
    /// An offscreen framebuffer of `width` × `height` pixels.
    std::unique_ptr<Surface> (*openOffscreen)(int width, int height, std::string& error,
                                              std::string& warning);
    /// The sound device for a window's play, taking mono 16-bit samples at `sampleRate`.
    std::unique_ptr<audio::AudioOutput> (*openAudio)(int sampleRate, std::string& error);
};

/// Gives the backend, or null with one line in `error` saying why there is none.
using Provider = const Backend* (*)(std::string& error);

/// Installs the provider the program's window and offscreen runs ask (once per process).
void SetProvider(Provider provider);
/// The backend from the installed provider; null with `error` when it cannot be had or no
/// provider is installed.
const Backend* GetBackend(std::string& error);

}  // namespace platform::graphics
