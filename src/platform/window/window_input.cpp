/*
 * Drains SDL's event queue into one WindowSignals per Pump call. Flags are only ever set while
 * draining, and pointer events are appended in arrival order, the mouse as pointer 0 and fingers
 * from 1 up. SDL gives the mouse in window units and fingers as fractions of the window, so each
 * takes its own route to drawable pixels.
 */
#include "platform/window/window_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace platform::window {

namespace {
// Fingers take pointer ids after the mouse's 0, in the order they touch.
constexpr int kFirstFingerPointer = 1;
}  // namespace

WindowInput::WindowInput(SDL_Window* window) : window_(window) {}

// Window units and drawable pixels differ on high-density displays. With an 800x600 window and a
// 1600x1200 drawable, (100, 50) becomes (200, 1200 - 100 = 1100). The max with 1 keeps a
// zero-sized window from dividing by zero.
Vec2 WindowInput::ToPixels(float x, float y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    float sx = static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
    // Screen pixels have their origin at the bottom-left.
    return {x * sx, static_cast<float>(dh) - y * sy};
}

WindowSignals WindowInput::Pump() {
    WindowSignals signals;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(e, signals);
    return signals;
}

void WindowInput::Handle(const SDL_Event& e, WindowSignals& signals) {
    switch (e.type) {
        case SDL_QUIT:
            signals.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                signals.quit = true;
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                     e.window.event == SDL_WINDOWEVENT_RESIZED)
                signals.resized = true;
            break;
        case SDL_KEYDOWN:
            // A phone's back gesture arrives as AC_BACK: the same "back" as Escape.
            if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
                !e.key.repeat)
                signals.escape = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; the finger events below carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            signals.pointers.push_back(
                {0, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                 e.type == SDL_MOUSEBUTTONDOWN, false});
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, so plain hovering yields no
            // pointer events.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK))
                break;
            signals.pointers.push_back(
                {0, ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), true,
                 true});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window_, &w, &h);
            // Finger y runs from 0 at the top, hence the flip: (0.25, 0.25) on a 1600x1200
            // drawable is (400, 900).
            Vec2 p{e.tfinger.x * static_cast<float>(w),
                   (1.0f - e.tfinger.y) * static_cast<float>(h)};
            // The mask keeps the id within 1 to 65536, so it fits an int and never equals the
            // mouse's 0.
            int id = kFirstFingerPointer + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
            signals.pointers.push_back({id, p, e.type != SDL_FINGERUP, e.type == SDL_FINGERMOTION});
            break;
        }
        default:
            break;
    }
}

}  // namespace platform::window
