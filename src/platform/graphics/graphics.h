// The engine's door to the window, the renderer's backend and the sound device. The backend
// lives in a library of its own (SDL2, libepoxy, FreeType, OpenAL and the fifty libraries those
// pull in) that a headless run never loads: the program asks the provider for it only when it
// opens a window or renders offscreen. The program's provider loads the graphics module beside
// the executable (graphics_module.h); tests and benchmarks, which link everything, install the
// linked-in one.
//
// Only plain data crosses: the program reads its scene into a frame's draw list
// (render/frame_builder.h) and hands it to a surface, and a window's events come back as
// signals that the program applies to its engine (ApplySignals). The backend never sees an
// Engine.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/image/texture2d.h"
#include "platform/math/vec.h"
#include "platform/render/draw_list.h"
#include "platform/ui/screen.h"

namespace platform::graphics {

/// A press, release or drag of one pointer, in screen pixels (bottom-left origin). Pointer 0
/// is the mouse; fingers take the ids after it.
struct PointerEvent {
    int pointer = 0;
    Vec2 position;
    bool down = false;
    /// A drag: the pointer moved while held (no press or release).
    bool moved = false;
};

/// What a window's events asked of the loop since the last Pump.
struct WindowSignals {
    bool quit = false;
    /// Escape, or a phone's back: the game's "back".
    bool escape = false;
    /// The drawable size changed (the surface's width() and height() give the new one).
    bool resized = false;
    /// Pointer changes in the order they came.
    std::vector<PointerEvent> pointers;
};

/// A backend's drawing target: a desktop window, or a framebuffer of a fixed size offscreen.
class Surface {
  public:
    virtual ~Surface() = default;
    /// Draws a frame's draw list (made at this surface's pixel size).
    virtual void Draw(const render::FrameDrawList& frame) = 0;
    /// Pixels of the surface (a window's drawable size follows its resizes).
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// The pixels last drawn.
    virtual Texture2D Read() const = 0;
    /// Shows the drawn frame (a window; nothing offscreen).
    virtual void Present() = 0;
    /// Collects the window's pending events (nothing offscreen).
    virtual WindowSignals Pump() = 0;
    /// True when presenting waits for the display.
    virtual bool vsync() const = 0;
};

/// The window stack's entry points. Each returns null with one line in `error` when no
/// context or renderer can be had; `warning` gets one line for what only degrades the
/// picture (a font that cannot be read).
struct Backend {
    /// A resizable window of `width` × `height` screen points.
    std::unique_ptr<Surface> (*openWindow)(const std::string& title, int width, int height,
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

/// Sets Screen to a drawable size of `width` × `height` pixels, with `profile`'s safe area (as
/// fractions of its size) when one is given.
void ApplySize(int width, int height, const std::optional<DeviceProfile>& profile);
/// Applies a window's signals to the current engine: a resize to Screen (ApplySize at the
/// window's drawable size, `width` × `height`), then the pointer changes to the input, queued
/// for the next frame's input phase so they reach PlayerInput and the UI through the event
/// system as scripted ones do.
void ApplySignals(const WindowSignals& signals, int width, int height,
                  const std::optional<DeviceProfile>& profile);

}  // namespace platform::graphics
