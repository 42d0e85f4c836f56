// Pointer input: the mouse or fingers, as the window reports them or as a headless run scripts
// them. Changes are queued and applied in the input phase of the next frame, in the order they
// were given, and handed to the UI event system there; so a down and an up fed between two
// frames still make a click.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/vec.h"

namespace platform {

/// One scripted pointer change, `time` seconds of real time after the script was set.
struct InputScriptEvent {
    double time = 0;
    int pointer = 0;
    bool down = false;
    /// Screen pixels; a script that gives none presses the centre of the screen.
    Vec2 position;
    bool hasPosition = false;
};

class Input {
  public:
    /// Moves pointer 0 (the mouse) to `position` (pixels, bottom-left origin) and presses or
    /// releases it.
    static void SetPointer(Vec2 position, bool down) { SetPointer(0, position, down); }
    static void SetPointer(int pointerId, Vec2 position, bool down);
    /// Releases every held pointer where it is.
    static void ReleaseAll();

    /// Held now (after this frame's input phase).
    static bool GetPointer(int pointerId = 0);
    /// Went down / up in this frame's input phase.
    static bool GetPointerDown(int pointerId = 0);
    static bool GetPointerUp(int pointerId = 0);
    static Vec2 pointerPosition(int pointerId = 0);

    /// Plays `events` from now on (times in real seconds from now, non-decreasing).
    static void SetScript(std::vector<InputScriptEvent> events);
    /// True while scripted events are still to come.
    static bool ScriptPending();
};

/// Reads an input script: {"events": [{"time": 0.5, "down": true, "x": 540, "y": 960,
/// "pointer": 0}, ...]}. On a bad file returns false and sets `error` to a message naming the
/// file and the field.
bool LoadInputScript(const std::filesystem::path& path, std::vector<InputScriptEvent>& out,
                     std::string& error);
bool ParseInputScript(const std::string& text, const std::string& name,
                      std::vector<InputScriptEvent>& out, std::string& error);

/// The per-engine state behind Input; its input phase applies the queued changes.
class InputSystem : public EngineSystem {
  public:
    void OnInput() override;
    void Queue(int pointerId, Vec2 position, bool down);

    struct Pointer {
        Vec2 position;
        bool held = false, wentDown = false, wentUp = false;
    };
    std::unordered_map<int, Pointer> pointers;
    std::vector<InputScriptEvent> script;
    size_t scriptNext = 0;
    double scriptStart = 0;

  private:
    struct Change {
        int pointer;
        Vec2 position;
        bool down;
    };
    void Apply(const Change& c);
    std::vector<Change> queue_;
};

}  // namespace platform
