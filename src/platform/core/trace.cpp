#include "platform/core/trace.h"

#include <cmath>
#include <ostream>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace platform {

namespace {
detail::TraceState& State() {
    return Engine::Current().state().trace;
}
std::ostream*& Stream() {
    return State().out;
}
}  // namespace

bool Trace::enabled() {
    return Stream() != nullptr;
}

void Trace::AddListener(const void* owner, Listener listener) {
    State().listeners.emplace_back(owner, std::move(listener));
}

void Trace::RemoveListener(const void* owner) {
    auto& list = State().listeners;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->first == owner) {
            list.erase(it);
            return;
        }
}

void Trace::Emit(const std::string& event, const nlohmann::json& fields) {
    detail::TraceState& state = State();
    if (!state.listeners.empty()) {
        // A snapshot: a listener may add or remove listeners while it runs; one removed
        // meanwhile is not called.
        auto listeners = state.listeners;
        for (auto& [owner, listener] : listeners) {
            bool live = false;
            for (auto& l : state.listeners)
                live = live || l.first == owner;
            if (live)
                listener(event, fields);
        }
    }
    std::ostream* out = state.out;
    if (!out)
        return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    // Rounded to the microsecond so traces compare as text across runs.
    line["t"] = std::round(Time::time() * 1e6) / 1e6;
    line["event"] = event;
    for (auto& [k, v] : fields.items())
        line[k] = v;
    // A field that is not UTF-8 (a name from outside) is written with replacement marks
    // rather than stopping the run.
    *out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out->flush();
}

void Trace::SetStream(std::ostream* out) {
    Stream() = out;
}

}  // namespace platform
