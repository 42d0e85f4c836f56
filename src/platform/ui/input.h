// Pointer input: the mouse or fingers, as the window reports them or as a headless run's input
// script feeds them. Changes are queued and applied in the input phase of the next frame, in the
// order they were given, and handed to the UI event system there; so a down and an up fed between
// two frames still make a click.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/vec.h"

namespace platform {

class Input {
  public:
    /// Moves pointer 0 (the mouse) to `position` (pixels, bottom-left origin) and presses or
    /// releases it.
    static void SetPointer(Vec2 position, bool down) { SetPointer(0, position, down); }
    static void SetPointer(int pointerId, Vec2 position, bool down);
    /// Presses or releases pointer 0 where it is: the centre of the screen until it has been
    /// moved. This is how a headless input script (times of down and up) plays.
    static void SetPointerDown(bool down);
    /// Releases every held pointer where it is.
    static void ReleaseAll();

    /// Held now (after this frame's input phase).
    static bool GetPointer(int pointerId = 0);
    /// Went down / up in this frame's input phase.
    static bool GetPointerDown(int pointerId = 0);
    static bool GetPointerUp(int pointerId = 0);
    static Vec2 pointerPosition(int pointerId = 0);
};

/// The per-engine state behind Input; its input phase applies the queued changes.
class InputSystem : public EngineSystem {
  public:
    /// The frame's input step: applies the changes queued since the last frame.
    void ApplyQueued();
    void Queue(int pointerId, Vec2 position, bool down);

    struct Pointer {
        Vec2 position;
        bool held = false, wentDown = false, wentUp = false;
    };
    std::unordered_map<int, Pointer> pointers;

  private:
    struct Change {
        int pointer;
        Vec2 position;
        bool down;
    };
    void Apply(const Change& c);
    std::vector<Change> queue_;
    /// Where pointer 0 will be once the queue is applied (for SetPointerDown).
    Vec2 lastQueued0_;
    bool queued0_ = false;

  public:
    Vec2 NextPosition0() const;
};

}  // namespace platform
