/*
 * Queues pointer changes as they are fed and plays them back in order when ApplyQueued runs. Until
 * then GetPointer and pointerPosition still show the old state. Playback updates the polled state
 * and calls the event system for presses, releases and moves while held. The down and up flags
 * last until the next ApplyQueued.
 */
#include "platform/ui/input.h"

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

// Takes the last queued position, not the applied one, so a press fed right after a move lands
// where the move ended.
void Input::SetPointerDown(bool down) {
    auto& s = State();
    s.Queue(0, s.NextPosition0(), down);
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

void InputSystem::Queue(int pointerId, Vec2 position, bool down) {
    queue_.push_back({pointerId, position, down});
    if (pointerId == 0) {
        lastQueued0_ = position;
        queued0_ = true;
    }
}

Vec2 InputSystem::NextPosition0() const {
    if (queued0_)
        return lastQueued0_;
    return {static_cast<float>(Screen::width()) * 0.5f,
            static_cast<float>(Screen::height()) * 0.5f};
}

void InputSystem::ApplyQueued() {
    for (auto& [id, p] : pointers)
        p.wentDown = p.wentUp = false;
    // Handlers may feed more input; that waits for the next frame.
    std::vector<Change> changes;
    // Leaves queue_ empty, so a handler that calls Queue cannot reallocate the vector being
    // walked.
    changes.swap(queue_);
    for (const Change& c : changes)
        Apply(c);
}

// A release at a new position sends PointerMove, then PointerUp. Feeding the same down state twice
// changes only the position. A down and an up in one frame leave held false, with wentDown and
// wentUp both true.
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

}  // namespace platform
