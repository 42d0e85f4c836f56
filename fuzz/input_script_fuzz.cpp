// Input scripts on arbitrary bytes: either a list of presses in time order or one error line
// that names the line and quotes at most a cut, escaped token.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/input_script.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto events = app::ParseInputScript(text, "fuzz.txt", error);
    if (!events) {
        fuzz::CheckMessage(error);
        if (error.rfind("fuzz.txt:", 0) != 0 || error.size() > 300) {
            std::fprintf(stderr, "error does not name the line or is too long: %.300s\n",
                         error.c_str());
            std::abort();
        }
        return 0;
    }
    double last = 0;
    for (const app::PointerEvent& e : *events) {
        if (!std::isfinite(e.time) || e.time < last) {
            std::fprintf(stderr, "a press out of order or not finite: %g\n", e.time);
            std::abort();
        }
        last = e.time;
    }
    return 0;
}
