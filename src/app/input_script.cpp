#include "app/input_script.h"

#include <cmath>
#include <sstream>

#include "platform/serialization/json_file.h"

namespace app {

std::optional<std::vector<PointerEvent>> ParseInputScript(const std::string& text,
                                                          const std::string& name,
                                                          std::string& error) {
    std::vector<PointerEvent> events;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    double last = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string timeWord, action, extra;
        if (!(words >> timeWord))
            continue;  // blank or comment
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        char* end = nullptr;
        double t = std::strtod(timeWord.c_str(), &end);
        if (end == timeWord.c_str() || *end != '\0' || !std::isfinite(t) || t < 0)
            return fail("'" + timeWord + "' is not a time in seconds");
        if (!(words >> action) || (action != "down" && action != "up"))
            return fail("expected '<seconds> down' or '<seconds> up'");
        if (words >> extra)
            return fail("unexpected '" + extra + "' after '" + action + "'");
        if (t < last)
            return fail("time " + timeWord + " goes back before the line above");
        last = t;
        events.push_back({t, action == "down"});
    }
    return events;
}

std::optional<std::vector<PointerEvent>> ReadInputScript(const std::string& path,
                                                         std::string& error) {
    std::string text;
    if (!platform::ReadTextFile(path, text)) {
        error = path + ": cannot read the input script";
        return std::nullopt;
    }
    return ParseInputScript(text, path, error);
}

void InputScriptPlayer::Apply(double now) {
    while (next_ < events_.size() && events_[next_].time <= now + 1e-9)
        sink_(events_[next_++]);
}

}  // namespace app
