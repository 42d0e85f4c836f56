// Shortest round-trip decimals for floats and doubles, written the same way by every build:
// the digits and notation of std::to_chars without a format (the fewest digits that read back
// to the same value, the closest of those; plain or exponent notation, whichever is shorter,
// plain on a tie), made from correctly rounded printf digits checked by reading them back, so
// that toolchains whose library lacks floating-point to_chars write the same save texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

/// Room for any value WriteShortest writes (the plain digits of the largest double are 309).
inline constexpr size_t kShortestMaxChars = 330;

/// Writes `value` (read as a float when `single`) into `out`, which has room for
/// kShortestMaxChars; returns the number of characters written (no terminator). Infinities
/// and NaN are written as "inf", "-inf", "nan".
size_t WriteShortest(double value, bool single, char* out);

/// The whole of `text` read as a double as std::from_chars reads one (an optional '-', digits
/// with an optional point and exponent, "inf" or "nan"; no space, '+' or hex prefix), or
/// nothing when it is not one or does not fit.
std::optional<double> ReadDouble(std::string_view text);

}  // namespace platform
