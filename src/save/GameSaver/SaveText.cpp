/*
 * Turns plain UTF-8 save text into file bytes and back. With a non-zero key, writing decodes the
 * text to UTF-16 units, XORs them and encodes the result as UTF-8; reading picks the decoder from
 * the leading bytes, XORs again and encodes to plain UTF-8. Key 0 skips the units altogether,
 * except when a UTF-16 file has to be converted. DecodeUtf8 and EncodeUtf8 append to their output,
 * so callers pass an empty string or clear it first.
 */
#include "save/GameSaver/SaveText.h"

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

/// Plain text for writing: invalid bytes (which the JSON writer never produces) become U+FFFD.
void DecodeUtf8Lenient(std::string_view bytes, std::u16string& out) {
    size_t offset = 0;
    // After a failure `out` keeps the units decoded so far, and the offset counts from the start
    // of the remaining bytes. One bad byte is replaced and skipped, then decoding resumes: 61 FF
    // 62 gives "a", U+FFFD, "b".
    while (!DecodeUtf8(bytes, out, offset)) {
        out += static_cast<char16_t>(0xFFFD);
        bytes.remove_prefix(offset + 1);
    }
}

bool DecodeUtf16(std::string_view bytes, bool bigEndian, std::u16string& out, std::string& error) {
    if (bytes.size() % 2 != 0) {
        error = "UTF-16 text with an odd number of bytes";
        return false;
    }
    out.resize(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        // Through unsigned char, because a signed char of 0x80 or more would extend its sign over
        // the other byte. Bytes 41 00 give 0x0041 in little-endian order, 00 41 the same in
        // big-endian.
        auto b0 = static_cast<unsigned char>(bytes[2 * i]);
        auto b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
        out[i] =
            bigEndian ? static_cast<char16_t>(b0 << 8 | b1) : static_cast<char16_t>(b1 << 8 | b0);
    }
    return true;
}
}  // namespace

bool DecodeUtf8(std::string_view s, std::u16string& out, size_t& errorOffset) {
    // Never more units than bytes: write into room made up front, trim at the end.
    const size_t start = out.size();
    out.resize(start + s.size());
    char16_t* o = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* const end = p + s.size();
    // Tests the end first, so a sequence cut off by the end of the text fails without reading past
    // it. The branches below look at p[1] only after this has passed.
    auto cont = [&](const unsigned char* q) { return q < end && (*q & 0xC0) == 0x80; };
    bool ok = true;
    while (p < end) {
        // The lead byte ranges reject overlong forms: C0 and C1 are left out, E0 needs a second
        // byte from A0 and F0 one from 90. F4 needs a second byte below 90, which caps the result
        // at U+10FFFF.
        unsigned char b0 = *p;
        if (b0 < 0x80) {
            *o++ = b0;
            ++p;
        } else if (b0 >= 0xC2 && b0 <= 0xDF && cont(p + 1)) {
            *o++ = static_cast<char16_t>((b0 & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF && cont(p + 1) && cont(p + 2) &&
                   (b0 != 0xE0 || p[1] >= 0xA0)) {
            // ED A0..BF are the lone surrogates of generalised UTF-8; they are kept.
            *o++ = static_cast<char16_t>((b0 & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            p += 3;
        } else if (b0 >= 0xF0 && b0 <= 0xF4 && cont(p + 1) && cont(p + 2) && cont(p + 3) &&
                   (b0 != 0xF0 || p[1] >= 0x90) && (b0 != 0xF4 || p[1] < 0x90)) {
            // F0 9F 98 80 is U+1F600; less 0x10000 that is 0xF600, whose top ten bits give D83D
            // and low ten bits DE00.
            uint32_t cp = (uint32_t(b0 & 0x07) << 18 | uint32_t(p[1] & 0x3F) << 12 |
                           uint32_t(p[2] & 0x3F) << 6 | uint32_t(p[3] & 0x3F)) -
                          0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            p += 4;
        } else {
            errorOffset = static_cast<size_t>(p - reinterpret_cast<const unsigned char*>(s.data()));
            ok = false;
            // Leaves the loop instead of returning, so that the trim below also runs on failure
            // and `out` ends at the last good unit. DecodeUtf8Lenient relies on that.
            break;
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return ok;
}

void EncodeUtf8(std::u16string_view units, std::string& out) {
    // At most three bytes per unit (a pair of units makes four).
    const size_t start = out.size();
    out.resize(start + units.size() * 3);
    char* o = out.data() + start;
    const size_t n = units.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t u = units[i];
        if (u < 0x80) {
            *o++ = static_cast<char>(u);
        } else if (u < 0x800) {
            *o++ = static_cast<char>(0xC0 | u >> 6);
            *o++ = static_cast<char>(0x80 | (u & 0x3F));
        } else if (IsHigh(static_cast<char16_t>(u)) && i + 1 < n && IsLow(units[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
            uint32_t cp = 0x10000 + ((u - 0xD800) << 10) + (uint32_t(units[i + 1]) - 0xDC00);
            *o++ = static_cast<char>(0xF0 | cp >> 18);
            *o++ = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
            // The low half has been written with its pair, so it is skipped.
            ++i;
        } else {
            // Lone surrogates take this branch too, as three bytes of their own.
            *o++ = static_cast<char>(0xE0 | u >> 12);
            *o++ = static_cast<char>(0x80 | (u >> 6 & 0x3F));
            *o++ = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
}

void EncryptOrDecrypt(std::u16string& units, int key) {
    // Converting to unsigned first makes a negative key well defined: -1 gives the mask 0xFFFF.
    // With key 5, 0x41 becomes 0x44, and a second pass restores 0x41.
    const auto mask = static_cast<char16_t>(static_cast<uint32_t>(key) & 0xFFFF);
    for (char16_t& u : units)
        u = static_cast<char16_t>(u ^ mask);
}

std::string EncodeFileText(std::string_view plain, int key) {
    if (key == 0)
        return std::string(plain);
    std::u16string units;
    DecodeUtf8Lenient(plain, units);
    EncryptOrDecrypt(units, key);
    // For example, a text starting with "{" (0x7B) under key 0xFE84 gives 0xFEFF as its first
    // unit.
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
    // EncodeUtf8 cannot produce the bytes FF or FE, so a file written by EncodeFileText is not
    // mistaken for UTF-16 here.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        if (!DecodeUtf16(bytes.substr(2), false, units, error))
            return false;
    } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
               static_cast<unsigned char>(bytes[1]) == 0xFF) {
        if (!DecodeUtf16(bytes.substr(2), true, units, error))
            return false;
    } else {
        if (bytes.substr(0, 3) == kUtf8Bom)
            bytes.remove_prefix(3);
        if (key == 0) {
            // Plain UTF-8 goes to the JSON reader as it is; the reader checks it.
            plain.assign(bytes);
            return true;
        }
        // The offset in the message counts from after a byte-order mark, if one was removed.
        size_t offset = 0;
        if (!DecodeUtf8(bytes, units, offset)) {
            error = "not UTF-8 text (byte " + std::to_string(offset) + ")";
            return false;
        }
    }
    // The key can still be 0 here for a UTF-16 file, which then only needs converting.
    if (key != 0)
        EncryptOrDecrypt(units, key);
    // Cleared because EncodeUtf8 appends. On the failure returns above, `plain` keeps its old
    // content.
    plain.clear();
    EncodeUtf8(units, plain);
    return true;
}

}  // namespace Orvane::GameSaver::text
