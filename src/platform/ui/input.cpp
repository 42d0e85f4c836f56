#include "platform/ui/input.h"

#include "platform/assets/json_file.h"
#include "platform/core/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/screen.h"

namespace platform {

namespace {
InputSystem& State() {
    return Engine::Current().System<InputSystem>();
}
const InputSystem::Pointer* Find(int id) {
    auto& p = State().pointers;
    auto it = p.find(id);
    return it == p.end() ? nullptr : &it->second;
}
}  // namespace

void Input::SetPointer(int pointerId, Vec2 position, bool down) {
    State().Queue(pointerId, position, down);
}

void Input::ReleaseAll() {
    auto& s = State();
    for (auto& [id, p] : s.pointers)
        if (p.held)
            s.Queue(id, p.position, false);
}

bool Input::GetPointer(int id) {
    auto* p = Find(id);
    return p && p->held;
}
bool Input::GetPointerDown(int id) {
    auto* p = Find(id);
    return p && p->wentDown;
}
bool Input::GetPointerUp(int id) {
    auto* p = Find(id);
    return p && p->wentUp;
}
Vec2 Input::pointerPosition(int id) {
    auto* p = Find(id);
    return p ? p->position : Vec2{};
}

void Input::SetScript(std::vector<InputScriptEvent> events) {
    auto& s = State();
    s.script = std::move(events);
    s.scriptNext = 0;
    s.scriptStart = Time::unscaledTime();
}

bool Input::ScriptPending() {
    auto& s = State();
    return s.scriptNext < s.script.size();
}

void InputSystem::Queue(int pointerId, Vec2 position, bool down) {
    queue_.push_back({pointerId, position, down});
}

void InputSystem::OnInput() {
    for (auto& [id, p] : pointers)
        p.wentDown = p.wentUp = false;
    double now = Time::unscaledTime() - scriptStart;
    while (scriptNext < script.size() && script[scriptNext].time <= now + 1e-9) {
        const InputScriptEvent& e = script[scriptNext++];
        Vec2 pos = e.hasPosition ? e.position
                                 : Vec2{static_cast<float>(Screen::width()) * 0.5f,
                                        static_cast<float>(Screen::height()) * 0.5f};
        queue_.push_back({e.pointer, pos, e.down});
    }
    // Handlers may feed more input; that waits for the next frame.
    std::vector<Change> changes;
    changes.swap(queue_);
    for (const Change& c : changes)
        Apply(c);
}

void InputSystem::Apply(const Change& c) {
    Pointer& p = pointers[c.pointer];
    EventSystem* es = EventSystem::Current();
    bool moved = !(p.position == c.position);
    p.position = c.position;
    if (moved && p.held && es)
        es->PointerMove(c.pointer, c.position);
    if (c.down && !p.held) {
        p.held = true;
        p.wentDown = true;
        if (es)
            es->PointerDown(c.pointer, c.position);
    } else if (!c.down && p.held) {
        p.held = false;
        p.wentUp = true;
        // The event system may have been created by a handler since the press.
        if ((es = EventSystem::Current()))
            es->PointerUp(c.pointer, c.position);
    }
}

bool ParseInputScript(const std::string& text, const std::string& name,
                      std::vector<InputScriptEvent>& out, std::string& error) {
    auto json = ParseJsonText(text, name, error);
    if (!json)
        return false;
    auto fail = [&](const std::string& field, const std::string& message) {
        error = name + ": field '" + field + "': " + message;
        return false;
    };
    if (!json->is_object() || !json->contains("events") || !(*json)["events"].is_array())
        return fail("events", "expected an array of pointer events");
    std::vector<InputScriptEvent> events;
    double last = 0;
    const auto& list = (*json)["events"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& j = list[i];
        std::string at = "events[" + std::to_string(i) + "]";
        if (!j.is_object())
            return fail(at, "expected an object");
        InputScriptEvent e;
        if (!j.contains("time") || !j["time"].is_number())
            return fail(at + ".time", "expected a number of seconds");
        e.time = j["time"].get<double>();
        if (e.time < 0 || e.time < last)
            return fail(at + ".time", "times must not be negative or go back");
        last = e.time;
        if (!j.contains("down") || !j["down"].is_boolean())
            return fail(at + ".down", "expected true or false");
        e.down = j["down"].get<bool>();
        if (j.contains("pointer")) {
            if (!j["pointer"].is_number_integer() || j["pointer"].get<int64_t>() < 0 ||
                j["pointer"].get<int64_t>() > 9)
                return fail(at + ".pointer", "expected a whole number from 0 to 9");
            e.pointer = j["pointer"].get<int>();
        }
        bool hasX = j.contains("x"), hasY = j.contains("y");
        if (hasX != hasY)
            return fail(at + (hasX ? ".y" : ".x"), "give both x and y, or neither");
        if (hasX) {
            if (!j["x"].is_number())
                return fail(at + ".x", "expected a number of pixels");
            if (!j["y"].is_number())
                return fail(at + ".y", "expected a number of pixels");
            e.position = {j["x"].get<float>(), j["y"].get<float>()};
            e.hasPosition = true;
        }
        events.push_back(e);
    }
    out = std::move(events);
    return true;
}

bool LoadInputScript(const std::filesystem::path& path, std::vector<InputScriptEvent>& out,
                     std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text)) {
        error = path.string() + ": cannot be opened";
        return false;
    }
    return ParseInputScript(text, path.string(), out, error);
}

}  // namespace platform
