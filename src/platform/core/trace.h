// The run's trace: one JSON line per notable event (scene loaded, grabs, releases, wins,
// losses...) with the virtual time "t", written where `--trace FILE|-` points. Off by default;
// emitting while off costs one branch. In-process listeners (sounds that answer a grab or a
// win) hear every event, whether or not a trace is written.
#pragma once

#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Trace {
  public:
    static bool enabled();
    /// Writes {"t": <scaled time>, "event": event, ...fields} as one line.
    static void Emit(const std::string& event,
                     const nlohmann::json& fields = nlohmann::json::object());
    /// Traces to `out` (not owned; must outlive tracing), or stops with null.
    static void SetStream(std::ostream* out);

    using Listener = std::function<void(const std::string& event, const nlohmann::json& fields)>;
    /// Calls `listener` on every event from now on; `owner` identifies it for RemoveListener.
    static void AddListener(const void* owner, Listener listener);
    static void RemoveListener(const void* owner);
};

namespace detail {
/// Where one engine traces to, and who listens.
struct TraceState {
    std::ostream* out = nullptr;
    std::vector<std::pair<const void*, Trace::Listener>> listeners;
};
}  // namespace detail

}  // namespace platform
