// The one number formatter every build writes saves with: its digits and notation must be
// those of the desktop library's std::to_chars, so a save text is the same byte for byte.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/serialization/json_write.h"
#include "platform/serialization/shortest_number.h"

namespace {

// The buffer is not treated as a terminated string: the return value of WriteShortest marks where
// the text ends. With single set, the digits need only identify the value as a float, which
// usually takes fewer of them.
std::string Shortest(double value, bool single) {
    char out[platform::kShortestMaxChars];
    return std::string(out, platform::WriteShortest(value, single, out));
}

// The reference result. std::to_chars writes no terminator, so the text ends at r.ptr. Without a
// format argument it picks the shorter of plain and exponent notation, so 400 characters are far
// more than enough.
std::string ToChars(double value) {
    char out[400];
    auto r = std::to_chars(out, out + sizeof(out), value);
    return std::string(out, r.ptr);
}

// A separate overload, because widening to double would change the answer: 0.1f is "0.1" as a
// float but "0.10000000149011612" as a double.
std::string ToChars(float value) {
    char out[400];
    auto r = std::to_chars(out, out + sizeof(out), value);
    return std::string(out, r.ptr);
}

/// Doubles where the formatter's choices turn: powers of two and ten and their neighbours,
/// the limits, the switch between plain and exponent notation, whole numbers past 2^53.
std::vector<double> EdgeDoubles() {
    // Some literals are not exact on purpose: 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, so it is stored as 9007199254740992.
    std::vector<double> v = {0.1,
                             0.2,
                             0.3,
                             1.0 / 3.0,
                             2.0 / 3.0,
                             100.0,
                             123456.0,
                             1e-5,
                             1e-4,
                             1.5e-4,
                             0.001,
                             1e15,
                             1e16,
                             1e17,
                             1e21,
                             1e22,
                             1e23,
                             3e20,
                             1.2345678901234567e20,
                             9007199254740993.0,
                             5e-324,
                             2.2250738585072014e-308,
                             2.2250738585072009e-308,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::epsilon()};
    // Covers each power of two a double can hold, from the smallest subnormal to the largest
    // exponent. Among normal numbers the gap below a power of two is half the gap above it, so the
    // range of digits that read back correctly is lopsided there.
    for (int e = -1074; e <= 1023; ++e) {
        double p = std::ldexp(1.0, e);
        v.insert(v.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY)});
    }
    for (int e = -30; e <= 30; ++e) {
        double p = std::pow(10.0, e);
        v.insert(v.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY), 1.5 * p, 9.5 * p,
                           123456789.0 * p});
    }
    return v;
}

TEST(ShortestNumber, DoublesMatchTheLibrarysShortestForm) {
    std::vector<double> values = EdgeDoubles();
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(20261225);
    for (int i = 0; i < 100000; ++i) {
        // Random bits, unlike a uniform range, spread the values over all exponents. Patterns that
        // are infinite or not a number are dropped, as they have a test of their own.
        double d = std::bit_cast<double>(random());
        if (std::isfinite(d))
            values.push_back(d);
    }
    // The game's own numbers: positions, times and speeds of a few decimals.
    std::uniform_real_distribution<double> game(-1000.0, 1000.0);
    for (int i = 0; i < 50000; ++i)
        values.push_back(std::round(game(random) * 1000.0) / 1000.0);
    int failures = 0;
    for (double d : values) {
        // Both signs are tried. The list contains 0 as the lower neighbour of the smallest
        // subnormal, so negative zero is compared as well.
        for (double value : {d, -d}) {
            std::string expected = ToChars(value);
            // The counter goes up only on a mismatch, since && stops early otherwise. The first
            // ten are printed and the rest just counted, which keeps a broken formatter from
            // flooding the output.
            if (Shortest(value, false) != expected && ++failures <= 10)
                ADD_FAILURE() << expected << " written as " << Shortest(value, false);
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(ShortestNumber, FloatsMatchTheLibrarysShortestForm) {
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so it is stored as
    // 16777216.
    std::vector<float> values = {0.1f,
                                 0.5f,
                                 1.0f,
                                 16777216.0f,
                                 16777217.0f,
                                 1e10f,
                                 1e11f,
                                 3.4e38f,
                                 1.17549435e-38f,
                                 1e-45f,
                                 1234567.0f,
                                 12345678.0f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::denorm_min()};
    // The same sweep as for doubles, over the exponents of a float: 2^-149 is the smallest
    // subnormal and 2^127 the largest power of two.
    for (int e = -149; e <= 127; ++e) {
        float p = std::ldexp(1.0f, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY)});
    }
    std::mt19937 random(20261225);
    for (int i = 0; i < 100000; ++i) {
        // The generator's result type may be wider than 32 bits, while bit_cast needs both sizes
        // to be equal, hence the cast first.
        float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(f))
            values.push_back(f);
    }
    std::uniform_real_distribution<float> game(-100.0f, 100.0f);
    for (int i = 0; i < 50000; ++i)
        values.push_back(game(random));
    int failures = 0;
    for (float f : values) {
        for (float value : {f, -f}) {
            std::string expected = ToChars(value);
            if (Shortest(value, true) != expected && ++failures <= 10)
                ADD_FAILURE() << expected << " written as " << Shortest(value, true);
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(ShortestNumber, ZerosAndNonFiniteValues) {
    EXPECT_EQ(Shortest(0.0, false), "0");
    // The sign of a negative zero is kept, so the value reads back with the same bits.
    EXPECT_EQ(Shortest(-0.0, true), "-0");
    EXPECT_EQ(Shortest(INFINITY, false), "inf");
    EXPECT_EQ(Shortest(-INFINITY, true), "-inf");
    EXPECT_EQ(Shortest(NAN, false), "nan");
}

// JSON output differs from the bare formatter in two ways: a whole value in plain notation gets
// ".0", and infinities and NaN become null because JSON has no numbers for them. With an exponent,
// as in 1e+22, nothing is added.
TEST(ShortestNumber, JsonKeepsAFractionOnWholeValuesAndNullForNonFinite) {
    struct Case {
        // Held as a double even for float cases. The two 0.1f rows store the same number, and only
        // the single flag decides between "0.1" and the long form.
        double value;
        bool single;
        const char* json;
    };
    for (const Case& c : std::vector<Case>{{3.0, true, "3.0"},
                                           {0.1f, true, "0.1"},
                                           {0.1f, false, "0.10000000149011612"},
                                           {1e22, false, "1e+22"},
                                           {-2.5, false, "-2.5"},
                                           {NAN, false, "null"},
                                           {INFINITY, true, "null"}}) {
        // A fresh string for each case, because AppendJsonFloat adds to what is already there.
        std::string out;
        platform::AppendJsonFloat(out, c.value, c.single);
        EXPECT_EQ(out, c.json) << c.value;
    }
}

}  // namespace
