#include "platform/core/trace.h"

#include <cmath>
#include <ostream>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace platform {

namespace {
std::ostream*& Stream() {
    return Engine::Current().state().trace.out;
}
}  // namespace

bool Trace::enabled() {
    return Stream() != nullptr;
}

void Trace::Emit(const std::string& event, const nlohmann::json& fields) {
    std::ostream* out = Stream();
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
