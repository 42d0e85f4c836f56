/*
 * Converts save text between plain UTF-8 and the bytes of a file, with an optional XOR on UTF-16
 * units in between. EncodeFileText decodes, applies the key and encodes; DecodeFileText undoes
 * this after choosing UTF-8 or UTF-16 from the first bytes. The same XOR serves both directions,
 * so a text comes back only under a key with the same low 16 bits. The UTF-8 converters append one
 * unit or byte at a time to whatever the output already holds.
 */
#include "save/GameSaver/save_text.h"

#include <cstdint>

namespace Orvane::GameSaver::text {

namespace {
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

void AppendCodePoint(std::u16string& out, uint32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // The pair carries the 20 bits left after the subtraction, ten in each half: 0x10FFFF
        // leaves 0xFFFFF and becomes DBFF DFFF, while 0x10000 leaves 0 and becomes D800 DC00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

/// Plain text for writing: invalid bytes (which the JSON writer never produces) become U+FFFD.
void DecodeUtf8Lenient(std::string_view bytes, std::u16string& out) {
    size_t offset = 0;
    // Each failed call has already appended the good units before the bad byte, so the loop adds
    // the replacement and goes on one byte later. A truncated sequence such as E2 82 gives two
    // replacements, one for each byte.
    while (!DecodeUtf8(bytes, out, offset)) {
        out += static_cast<char16_t>(0xFFFD);
        bytes.remove_prefix(offset + 1);
    }
}

bool DecodeUtf16(std::string_view bytes, bool bigEndian, std::u16string& out, std::string& error) {
    // Each unit takes two bytes, so an odd size means a cut or damaged file; it is refused before
    // `out` is changed.
    if (bytes.size() % 2 != 0) {
        error = "UTF-16 text with an odd number of bytes";
        return false;
    }
    out.resize(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        auto b0 = static_cast<unsigned char>(bytes[2 * i]);
        auto b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
        out[i] =
            bigEndian ? static_cast<char16_t>(b0 << 8 | b1) : static_cast<char16_t>(b1 << 8 | b0);
    }
    return true;
}
}  // namespace

bool DecodeUtf8(std::string_view s, std::u16string& out, size_t& errorOffset) {
    // A unit comes from at least one byte, so this room is enough. It sets capacity only; the size
    // follows what is appended, and a failure needs no trimming.
    out.reserve(out.size() + s.size());
    size_t i = 0;
    const size_t n = s.size();
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // The bounds test comes first, so a lead byte at the very end of the text is rejected without
    // reading beyond it.
    auto cont = [&](size_t k) { return k < n && (at(k) & 0xC0) == 0x80; };
    while (i < n) {
        unsigned char b0 = at(i);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
        } else if (b0 >= 0xC2 && b0 <= 0xDF && cont(i + 1)) {
            // C3 A9 gives 3 << 6 | 0x29 = 0xE9. Leads C0 and C1 are refused because they could
            // only spell values below 0x80 in a longer form.
            out += static_cast<char16_t>((b0 & 0x1F) << 6 | (at(i + 1) & 0x3F));
            i += 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF && cont(i + 1) && cont(i + 2) &&
                   (b0 != 0xE0 || at(i + 1) >= 0xA0)) {
            // ED A0..BF are the lone surrogates of generalised UTF-8; they are kept.
            out += static_cast<char16_t>((b0 & 0x0F) << 12 | (at(i + 1) & 0x3F) << 6 |
                                         (at(i + 2) & 0x3F));
            i += 3;
        } else if (b0 >= 0xF0 && b0 <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3) &&
                   (b0 != 0xF0 || at(i + 1) >= 0x90) && (b0 != 0xF4 || at(i + 1) < 0x90)) {
            // The lead byte gives three bits and the others six each. The conditions above keep
            // the value between 0x10000 and 0x10FFFF, so it always needs a surrogate pair.
            uint32_t cp = uint32_t(b0 & 0x07) << 18 | uint32_t(at(i + 1) & 0x3F) << 12 |
                          uint32_t(at(i + 2) & 0x3F) << 6 | uint32_t(at(i + 3) & 0x3F);
            AppendCodePoint(out, cp);
            i += 4;
        } else {
            // The offset points at the lead byte of the bad sequence, not at the byte inside it
            // that broke the rule.
            errorOffset = i;
            return false;
        }
    }
    return true;
}

void EncodeUtf8(std::u16string_view units, std::string& out) {
    // Three bytes is the most a single unit takes; a surrogate pair needs four for its two units.
    out.reserve(out.size() + units.size() * 3);
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | u >> 6);
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (IsHigh(static_cast<char16_t>(u)) && i + 1 < units.size() &&
                   IsLow(units[i + 1])) {
            // Each half gives back its ten bits: DBFF DFFF yields 0x10000 + 0xFFC00 + 0x3FF =
            // 0x10FFFF, written as F4 8F BF BF.
            uint32_t cp = 0x10000 + ((u - 0xD800) << 10) + (uint32_t(units[i + 1]) - 0xDC00);
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            // Steps over the low surrogate, which would otherwise be written again as a lone one.
            ++i;
        } else {
            // Lone surrogates take this branch too, as three bytes of their own.
            out += static_cast<char>(0xE0 | u >> 12);
            out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
}

void EncryptOrDecrypt(std::u16string& units, int key) {
    // Only the low 16 bits matter: key 0x12345 works as 0x2345. XOR can turn ordinary characters
    // into lone surrogates, which is why the UTF-8 converters here must accept them.
    const auto mask = static_cast<char16_t>(static_cast<uint32_t>(key) & 0xFFFF);
    for (char16_t& u : units)
        u = static_cast<char16_t>(u ^ mask);
}

std::string EncodeFileText(std::string_view plain, int key) {
    // Without a key the bytes are stored as given, so the replacement of invalid bytes below does
    // not apply to them.
    if (key == 0)
        return std::string(plain);
    std::u16string units;
    DecodeUtf8Lenient(plain, units);
    EncryptOrDecrypt(units, key);
    std::string out;
    // An enciphered text that begins with U+FEFF would lose that character to the reader's
    // byte-order-mark test; a real mark in front keeps it.
    if (!units.empty() && units.front() == kByteOrderMark)
        out += kUtf8Bom;
    EncodeUtf8(units, out);
    return out;
}

bool DecodeFileText(std::string_view bytes, int key, std::string& plain, std::string& error) {
    std::u16string units;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        // The two bytes of the mark are dropped before decoding, so they are neither XORed nor
        // kept in the text.
        if (!DecodeUtf16(bytes.substr(2), false, units, error))
            return false;
    } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
               static_cast<unsigned char>(bytes[1]) == 0xFF) {
        if (!DecodeUtf16(bytes.substr(2), true, units, error))
            return false;
    } else {
        // substr stops at the end of a shorter text, so files of under three bytes simply do not
        // match.
        if (bytes.substr(0, 3) == kUtf8Bom)
            bytes.remove_prefix(3);
        if (key == 0) {
            // Plain UTF-8 goes to the JSON reader as it is; the reader checks it.
            plain.assign(bytes);
            return true;
        }
        size_t offset = 0;
        // Strict decoding here, unlike when writing: a damaged file is reported and not patched
        // with replacement characters.
        if (!DecodeUtf8(bytes, units, offset)) {
            error = "not UTF-8 text (byte " + std::to_string(offset) + ")";
            return false;
        }
    }
    // This point is reached with key 0 only from the UTF-16 branches, as plain UTF-8 has returned
    // already.
    if (key != 0)
        EncryptOrDecrypt(units, key);
    // EncodeUtf8 appends, so old content has to go first.
    plain.clear();
    EncodeUtf8(units, plain);
    return true;
}

}  // namespace Orvane::GameSaver::text
