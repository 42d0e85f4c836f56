#include "platform/serialization/shortest_number.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

/// A decimal `digits` × 10^`scale`, the digits without trailing zeros.
struct Decimal {
    uint64_t digits = 0;
    int scale = 0;
};

bool ReadsBack(const Decimal& d, double value, bool single) {
    char text[48];
    std::snprintf(text, sizeof(text), "%llue%d", static_cast<unsigned long long>(d.digits),
                  d.scale);
    return single ? std::strtof(text, nullptr) == static_cast<float>(value)
                  : std::strtod(text, nullptr) == value;
}

/// The `count`-digit decimal nearest to `value` (> 0), from printf's correctly rounded digits.
Decimal Nearest(double value, int count) {
    char text[48];
    std::snprintf(text, sizeof(text), "%.*e", count - 1, value);
    Decimal d;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits = d.digits * 10 + static_cast<uint64_t>(*p - '0');
    d.scale = std::atoi(p + 1) - (count - 1);
    return d;
}

Decimal WithoutTrailingZeros(Decimal d) {
    while (d.digits != 0 && d.digits % 10 == 0) {
        d.digits /= 10;
        ++d.scale;
    }
    return d;
}

/// A `count`-digit decimal that reads back as `value`, if one exists: the nearest one, else
/// the one on the other side of the value. That other one only wins where the values that read
/// back are fewer below than above (just above a power of two), and no other can then.
bool Candidate(double value, bool single, int count, Decimal& found) {
    Decimal d = Nearest(value, count);
    if (ReadsBack(d, value, single)) {
        found = WithoutTrailingZeros(d);
        return true;
    }
    for (int step : {-1, 1}) {
        Decimal other{d.digits + static_cast<uint64_t>(step), d.scale};
        if (other.digits != 0 && ReadsBack(other, value, single)) {
            found = WithoutTrailingZeros(other);
            return true;
        }
    }
    return false;
}

/// The shortest decimal that reads back as `value` (> 0). Digits that read back at one length
/// read back at every longer one, so the length is found by bisection.
Decimal Shortest(double value, bool single) {
    int low = 1, high = single ? 9 : 17;
    Decimal best;
    Candidate(value, single, high, best);
    while (low < high) {
        int mid = (low + high) / 2;
        Decimal d;
        if (Candidate(value, single, mid, d)) {
            best = d;
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return best;
}

size_t Put(char* out, const std::string& text) {
    std::memcpy(out, text.data(), text.size());
    return text.size();
}

}  // namespace

size_t WriteShortest(double value, bool single, char* out) {
    if (single)
        value = static_cast<float>(value);
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value))
        return Put(out, sign + "nan");
    if (std::isinf(value))
        return Put(out, sign + "inf");
    double magnitude = std::fabs(value);
    if (magnitude == 0)
        return Put(out, sign + "0");

    Decimal d = Shortest(magnitude, single);
    std::string digits = std::to_string(d.digits);
    int count = static_cast<int>(digits.size());
    int exponent = d.scale + count - 1;  // of the first digit

    std::string scientific = digits.substr(0, 1);
    if (count > 1)
        scientific += "." + digits.substr(1);
    scientific += exponent < 0 ? "e-" : "e+";
    int e = exponent < 0 ? -exponent : exponent;
    if (e < 10)
        scientific += '0';
    scientific += std::to_string(e);

    std::string plain;
    if (exponent >= count - 1) {
        // A whole number in plain notation shows its exact value, as printf does.
        char text[kShortestMaxChars];
        int n = std::snprintf(text, sizeof(text), "%.0f", magnitude);
        plain.assign(text, static_cast<size_t>(n));
    } else if (exponent >= 0) {
        plain = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<size_t>(exponent) + 1);
    } else {
        plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    // The length compared is that of the shortest digits in plain notation.
    size_t plainLength = exponent >= count - 1 ? static_cast<size_t>(exponent) + 1 : plain.size();
    return Put(out, sign + (plainLength <= scientific.size() ? plain : scientific));
}

std::optional<double> ReadDouble(std::string_view text) {
    std::string_view body = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.' ||
                          body[0] == 'i' || body[0] == 'I' || body[0] == 'n' || body[0] == 'N'))
        return std::nullopt;
    if (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
        return std::nullopt;
    const std::string copy(text);  // strtod needs the terminator
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE)
        return std::nullopt;
    return value;
}

}  // namespace platform
