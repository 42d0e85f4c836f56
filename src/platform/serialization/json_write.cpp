/*
 * Turns text and floating-point values into JSON tokens appended to the caller's string.
 * AppendJsonString alternates between copying a run of plain ASCII and handling the one character
 * that ended it, either by an escape or through Utf8SequenceLength. AppendJsonFloat takes its
 * digits from WriteShortest and adjusts them for JSON.
 */
#include "platform/serialization/json_write.h"

#include <cstdint>

#include "platform/serialization/shortest_number.h"

namespace platform {

namespace {
constexpr char kHex[] = "0123456789abcdef";

/// Length of the valid UTF-8 sequence at `s[i]`, or 0 when the bytes there are not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    // Bytes from i to the end. Each branch tests n before calling cont, which keeps cont from
    // reading past the text.
    size_t n = s.size() - i;
    auto cont = [&](size_t k) { return (byte(k) & 0xC0) == 0x80; };
    // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return n >= 2 && cont(i + 1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (n < 3 || !cont(i + 1) || !cont(i + 2))
            return 0;
        unsigned char b1 = byte(i + 1);
        if (b0 == 0xE0 && b1 < 0xA0)
            return 0;  // overlong
        if (b0 == 0xED && b1 >= 0xA0)
            return 0;  // a surrogate is not a character
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (n < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3))
            return 0;
        unsigned char b1 = byte(i + 1);
        // After F0 a second byte below 90 would be overlong; after F4 one from 90 up would pass
        // U+10FFFF.
        if ((b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}
}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        // Runs of plain characters are copied at once.
        size_t run = i;
        while (run < text.size()) {
            unsigned char c = static_cast<unsigned char>(text[run]);
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80)
                break;
            ++run;
        }
        out.append(text.data() + i, run - i);
        i = run;
        if (i == text.size())
            break;
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                // Only one byte is skipped, so a valid character right after a broken lead
                // survives: E2 41 gives U+FFFD, then "A".
                ++i;
            } else {
                out.append(text.data() + i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
        ++i;
    }
    out += '"';
}

void AppendJsonFloat(std::string& out, double value, bool single) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[kShortestMaxChars];
    // WriteShortest adds no terminator, so its returned count bounds the view. For 5 it gives "5",
    // which becomes "5.0" below; for 1e20 it gives "1e+20", which already has an exponent and
    // stays.
    std::string_view text(buffer, WriteShortest(value, single, buffer));
    out += text;
    // A whole number keeps a fraction so that it reads as a float again.
    if (text.find_first_of(".eE") == std::string_view::npos)
        out += ".0";
}

}  // namespace platform
