/*
 * Turns outside text into printable text by walking it from the front: a whole valid UTF-8
 * character is copied as it stands, and any other byte is escaped on its own. PrintableSequence
 * makes that choice from the bytes alone. The quoted form is the same walk at the default length,
 * and nothing is kept between calls.
 */
#include "platform/core/printable.h"

namespace platform {

namespace {
/// Length of the valid UTF-8 sequence of a printable character at the start of `s`, else 0.
size_t PrintableSequence(std::string_view s) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // The bounds check makes a sequence cut off by the end of the text count as invalid instead of
    // reading past it.
    auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    unsigned char b0 = b(0);
    if (b0 >= 0x20 && b0 < 0x7F)
        return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF && cont(1))
        return b0 == 0xC2 && b(1) < 0xA0 ? 0 : 2;  // U+0080..U+009F are controls
    if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
        if ((b0 == 0xE0 && b(1) < 0xA0) || (b0 == 0xED && b(1) >= 0xA0))
            return 0;  // overlong, or a surrogate
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        // F0 followed by less than 0x90 is overlong; F4 followed by 0x90 or more lies above
        // U+10FFFF.
        if ((b0 == 0xF0 && b(1) < 0x90) || (b0 == 0xF4 && b(1) >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}
}  // namespace

std::string Printable(std::string_view text, size_t maxChars) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    size_t chars = 0;
    while (!text.empty()) {
        // Tested only while text remains, so a text of exactly maxChars characters gets no dots.
        if (chars == maxChars) {
            out += "...";
            break;
        }
        // An escape counts as one character, though it prints as two or four.
        ++chars;
        size_t n = PrintableSequence(text);
        if (n > 0 && text[0] != '\\') {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
            continue;
        }
        const auto c = static_cast<unsigned char>(text[0]);
        // Only one byte goes, so the rest is tried afresh: a lone E2 82 becomes \xE2\x82.
        text.remove_prefix(1);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return "'" + Printable(text) + "'";
}

}  // namespace platform
