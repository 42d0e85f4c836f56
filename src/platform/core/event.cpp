#include "platform/core/event.h"

#include <algorithm>

namespace platform {

namespace {
struct Entry {
    void* event;
    EventRegistry::ResetFn reset;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

void EventRegistry::Add(void* event, ResetFn reset) {
    Entries().push_back({event, reset});
}
void EventRegistry::Remove(void* event) {
    auto& e = Entries();
    e.erase(std::remove_if(e.begin(), e.end(), [&](const Entry& x) { return x.event == event; }),
            e.end());
}
void EventRegistry::ResetAll() {
    for (auto& e : Entries())
        e.reset(e.event);
}

}  // namespace platform
