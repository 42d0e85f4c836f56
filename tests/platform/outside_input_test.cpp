// Outside input at the edges: whole-file reads that refuse what is no file or too large
// without blocking, and tokens quoted in messages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/printable.h"
#include "platform/serialization/bounded_read.h"
#include "support/temp_dir.h"

namespace {

using platform::FileReadFailure;

TEST(BoundedReadTest, OnlyARegularFileWithinTheLimitIsRead) {
    testing_support::TempDir dir;
    dir.Write("ten", "0123456789");
    dir.Write("empty", "");
    // With no writer on the FIFO, a plain blocking open for reading would wait forever, so a
    // reader that blocks hangs the test here instead of failing a check.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        // In bytes and inclusive: the ten-byte file passes at 10 and is refused at 9.
        size_t limit;
        FileReadFailure failure;
        const char* message;
    };
    const std::string d = dir.path().string();
    // A path that runs through a regular file fails with the system's own text and counts as
    // SystemError, not Missing. /dev/zero has no end, so its row must be refused by file kind
    // before any size could be known.
    const Case cases[] = {
        {d + "/ten", 10, FileReadFailure::None, ""},
        {d + "/empty", 10, FileReadFailure::None, ""},
        {d + "/ten", 9, FileReadFailure::TooLarge, "larger than the limit of 9 bytes"},
        {d + "/none", 10, FileReadFailure::Missing, "file not found"},
        {d + "/ten/below", 10, FileReadFailure::SystemError, "Not a directory"},
        {d, 10, FileReadFailure::NotRegularFile, "a directory, not a file"},
        {d + "/fifo", 10, FileReadFailure::NotRegularFile, "not a regular file"},
        {"/dev/zero", 10, FileReadFailure::NotRegularFile, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts non-empty so that a read that fails, or finds an empty file, is caught if it
        // leaves the old contents behind.
        std::string out = "old";
        auto read = platform::ReadBoundedFile(c.path, c.limit, out);
        EXPECT_EQ(read.failure, c.failure);
        EXPECT_EQ(read.message, c.message);
        EXPECT_EQ(
            out, c.failure == FileReadFailure::None && c.path.ends_with("ten") ? "0123456789" : "");
    }
    // 64 << 20 is 64 × 1,048,576 bytes, so an MB here is 1024 × 1024.
    EXPECT_EQ(platform::DescribeSize(64 << 20), "64 MB");
}

TEST(PrintableTest, TokensAreCutAndEscaped) {
    struct Case {
        std::string text;
        std::string printed;
    };
    // Valid UTF-8 passes unchanged, while control bytes, backslashes and malformed sequences are
    // escaped. The cut comes after 60 characters of the source, not of the output: 70 bytes of
    // \x01 print as 60 four-character escapes and then the dots. The row with a null gives its
    // length, since the literal alone would end at that byte.
    const Case cases[] = {
        {"plain words", "plain words"},
        {"tab\there\r\n", "tab\\there\\r\\n"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"\x1b[31mred\x7f", "\\x1B[31mred\\x7F"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xB9", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xB9"},
        {"\xC3", "\\xC3"},                    // cut short
        {"\xC2\x85", "\\xC2\\x85"},           // a C1 control
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a lone surrogate
        {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},  // overlong
        {"\xFF\xFE", "\\xFF\\xFE"},
        {std::string(60, 'a'), std::string(60, 'a')},
        {std::string(61, 'a'), std::string(60, 'a') + "..."},
        {std::string(70, '\x01'),
         [] {
             std::string s;
             for (int i = 0; i < 60; ++i)
                 s += "\\x01";
             return s + "...";
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(platform::Printable(c.text), c.printed);
    }
    EXPECT_EQ(platform::Quoted("a\nb"), "'a\\nb'");
}

}  // namespace

#include "platform/core/prefs.h"
#include "support/engine_fixture.h"

namespace {

class PrefsFileTest : public testing_support::EngineFixture {};

// The range is that of a signed 32-bit int: f is its lowest value, and b and c lie just outside
// what fits. A rejected entry is absent altogether, neither clamped nor wrapped, which is why the
// loop asks HasKey.
TEST_F(PrefsFileTest, OnlyWholeNumbersThatFitAreRead) {
    dataDir_.Write("prefs.json",
                   R"({"a": 5, "b": 3000000000, "c": -3000000000, "d": "x", "e": 1.5,)"
                   R"( "f": -2147483648, "g": 18446744073709551615})");
    platform::Prefs::Reload();
    EXPECT_EQ(platform::Prefs::GetInt("a"), 5);
    EXPECT_EQ(platform::Prefs::GetInt("f"), -2147483648);
    for (const char* key : {"b", "c", "d", "e", "g"})
        EXPECT_FALSE(platform::Prefs::HasKey(key)) << key;
}

}  // namespace
