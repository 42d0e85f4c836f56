// The run's trace: one JSON line per notable event (scene loaded, grabs, releases, wins,
// losses...) with the virtual time "t", written where `--trace FILE|-` points. Off by default;
// emitting while off costs one branch.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {

class Trace {
  public:
    static bool enabled();
    /// Writes {"t": <scaled time>, "event": event, ...fields} as one line.
    static void Emit(const std::string& event,
                     const nlohmann::json& fields = nlohmann::json::object());
    /// Traces to `out` (not owned; must outlive tracing), or stops with null.
    static void SetStream(std::ostream* out);
};

namespace detail {
/// Where one engine traces to.
struct TraceState {
    std::ostream* out = nullptr;
};
}  // namespace detail

}  // namespace platform
