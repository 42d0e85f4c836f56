/*
 * Keeps two lists in step, each event's engines and each engine's registry of events, so that
 * whichever goes first can take itself out of the other. A new subscription reaches Join, which
 * fills both sides; the event's destructor and DropAll empty them from opposite ends. Both lists
 * hold plain pointers, so an entry must go before its target does.
 */
#include "platform/core/event.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"

namespace platform {

namespace {
// "/home/x/nutrun/src/player/PlayerInput.h" reads as "player/PlayerInput.h".
const char* ShortPath(const char* file) {
    const char* best = file;
    // The last match wins, and p + 1 lets matches share a slash: "/src/src/a.h" gives "a.h". A
    // path without a match stays whole.
    for (const char* p = std::strstr(file, "/src/"); p; p = std::strstr(p + 1, "/src/"))
        best = p + 5;
    return best;
}
}  // namespace

EventBase::EventBase(const char* file, int line) : where_(ShortPath(file)), line_(line) {}

EventBase::~EventBase() {
    for (const Engine* e : engines_) {
        auto& events = const_cast<Engine*>(e)->events().events_;
        events.erase(std::remove(events.begin(), events.end(), this), events.end());
    }
}

const Engine* EventBase::CurrentEngine() {
    return &Engine::Current();
}

const Engine* EventBase::Join() {
    Engine& engine = Engine::Current();
    if (std::find(engines_.begin(), engines_.end(), &engine) == engines_.end()) {
        engines_.push_back(&engine);
        engine.events().events_.push_back(this);
    }
    return &engine;
}

void EventBase::WarnDestroyedListener(const std::type_info& type) const {
    std::string name = type.name();
    if (const auto* info = TypeRegistry::Find(type))
        name = info->name;
    Log::Warning("Event: a destroyed " + name + " was still subscribed to the event declared at " +
                 where_ + ":" + std::to_string(line_) + "; it is skipped and dropped");
}

void EventRegistry::DropAll(const Engine& engine) {
    auto events = std::move(events_);
    events_.clear();
    for (EventBase* e : events) {
        e->DropListenersOf(engine);
        // Without this, ~EventBase would later follow a pointer to an engine that is gone.
        e->engines_.erase(std::remove(e->engines_.begin(), e->engines_.end(), &engine),
                          e->engines_.end());
    }
}

}  // namespace platform
