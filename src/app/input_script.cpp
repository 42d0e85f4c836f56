/*
 * Turns a text script of timed pointer actions into a list of events and plays them against a
 * clock. Reading a file only adds a size limit and a printable name for errors; the parsing is the
 * same for text from elsewhere. Parsing is all or nothing: the first bad line sets `error` and no
 * events are returned. It also keeps times from going backwards, which the player relies on, since
 * it looks only at the next event.
 */
#include "app/input_script.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "platform/core/printable.h"
#include "platform/serialization/bounded_read.h"
#include "platform/serialization/shortest_number.h"

namespace app {

namespace {
/// True when `text` is well-formed UTF-8 (no stray, overlong or surrogate sequences).
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length; 0 marks a byte that cannot start one.
        // The length is checked against the text before the bytes after it are read.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        // The mask keeps the lead byte's payload: for C3 A9, C3 & 1F is 3, and joining the low six
        // bits of A9 gives E9.
        uint32_t code = n == 1 ? c : c & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d >> 6) != 2)
                return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Smallest code allowed for each length, indexed by n: C0 80 decodes to 0, below 0x80, so
        // it is refused as overlong.
        static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}
}  // namespace

std::optional<std::vector<PointerEvent>> ParseInputScript(const std::string& text,
                                                          const std::string& name,
                                                          std::string& error) {
    using platform::Quoted;
    std::vector<PointerEvent> events;
    // A byte-order mark, as some editors write, is not part of the first line.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::istringstream in(text.compare(0, kBom.size(), kBom) == 0 ? text.substr(kBom.size())
                                                                  : text);
    std::string line;
    int number = 0;
    double last = 0;
    while (std::getline(in, line)) {
        ++number;
        // The cut applies anywhere in the line, so a button name cannot contain '#'.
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
        // The whole word must be the number: a NUL or any other byte after it is an error.
        std::optional<double> read = platform::ReadDouble(timeWord);
        double t = read.value_or(-1);
        // NaN must stop here, because it would pass the `t < last` checks below.
        if (!read || !std::isfinite(t) || t < 0)
            return fail(Quoted(timeWord) + " is not a time in seconds");
        if (!(words >> action) || (action != "down" && action != "up" && action != "click"))
            return fail("expected '<seconds> down', '<seconds> up' or '<seconds> click <name>'");
        if (action == "click") {
            std::string rest;
            // Taking the rest of the line keeps spaces inside a button name; only the ends are
            // trimmed.
            std::getline(words, rest);
            rest.erase(0, rest.find_first_not_of(" \t"));
            rest.erase(rest.find_last_not_of(" \t\r") + 1);
            if (rest.empty())
                return fail("'click' needs the name of a button");
            if (!IsUtf8(rest))
                return fail("the button name " + Quoted(rest) + " is not valid UTF-8");
            // Equal times are accepted and keep their order in the file.
            if (t < last)
                return fail("time " + platform::Printable(timeWord) +
                            " goes back before the line above");
            last = t;
            events.push_back({t, false, rest, number});
            continue;
        }
        if (words >> extra)
            return fail("unexpected " + Quoted(extra) + " after '" + action + "'");
        if (t < last)
            return fail("time " + platform::Printable(timeWord) +
                        " goes back before the line above");
        last = t;
        // Down and up leave the name empty, while a click always has one, so the name tells them
        // apart.
        events.push_back({t, action == "down", {}, number});
    }
    return events;
}

std::optional<std::vector<PointerEvent>> ReadInputScript(const std::string& path,
                                                         std::string& error) {
    std::string text;
    if (auto read = platform::ReadBoundedFile(path, kInputScriptLimit, text); !read) {
        error = platform::Printable(path, 200) + ": cannot read the input script (" + read.message +
                ")";
        return std::nullopt;
    }
    return ParseInputScript(text, platform::Printable(path, 200), error);
}

void InputScriptPlayer::Apply(double now) {
    // The small slack lets an event fire when rounding leaves the clock just short of its time. A
    // late call delivers every event due by then, in order.
    while (next_ < events_.size() && events_[next_].time <= now + 1e-9)
        sink_(events_[next_++]);
}

}  // namespace app
