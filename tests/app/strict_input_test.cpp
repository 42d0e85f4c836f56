// Numbers and names from outside are read whole and in range, with one clear line naming what
// is wrong: the options, a recorded run's lines, check-levels' arguments, the input script's
// button names.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/check_levels.h"
#include "app/autoplay/run_record.h"
#include "app/input_script.h"
#include "app/options.h"

namespace {

// Feeds good and broken text to the run record parser, the option parser, the level checker and
// the input script parser, and asserts both the refusal and the wording of its message. The run
// record test starts from one valid file of three lines, kept in the constants here. With changes
// a single field of one line and Parse joins the lines again, so a refusal can be traced to that
// field. The messages come back through an error string or an error stream, and the tests check
// how they begin as well as what they mention.
const std::string kHead =
    R"({"format":"nutrun-run","version":1,"seed":1,"scene":"","device":"","editor":false,)"
    R"("development":false,"buildList":[],"save":{}})";
const std::string kPress = R"({"frame":3,"down":true,"x":1.5,"y":2})";
const std::string kEnd = R"({"end":true,"frames":10,"hash":"1","traceHash":"2"})";

std::optional<app::RunRecord> Parse(const std::string& head, const std::string& press,
                                    const std::string& end, std::string& error) {
    return app::ParseRunRecord(head + "\n" + press + "\n" + end + "\n", "r.run", error);
}

// Works on a copy, so the shared constants stay valid for the next case, and changes only the
// first match. The text to replace must be present: otherwise find gives npos and replace throws
// std::out_of_range, so a case that no longer fits the constants cannot pass unnoticed.
std::string With(std::string line, const std::string& from, const std::string& to) {
    return line.replace(line.find(from), from.size(), to);
}

TEST(StrictInputTest, ARecordedRunsNumbersAreWholeAndInRange) {
    std::string error;
    auto good = Parse(kHead, kPress, kEnd, error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->frames, 10);
    EXPECT_EQ(good->presses.at(0).frame, 3);
    // 18446744073709551615 is 2^64 - 1, the last value that fits 64 unsigned bits. It must pass
    // both as a bare number and as a quoted hash; the cases below refuse the same fields with one
    // more.
    auto max = Parse(With(kHead, "\"seed\":1", "\"seed\":18446744073709551615"), kPress,
                     With(kEnd, "\"hash\":\"1\"", "\"hash\":\"18446744073709551615\""), error);
    ASSERT_TRUE(max) << error;
    EXPECT_EQ(max->seed, 18446744073709551615ull);

    // A number must be whole as written, not just in value: frames 10.0 is refused although it
    // equals 10. The frames value 4294967306 is 2^32 + 10, so a reader that cut it to 32 bits
    // would see the valid 10 and miss the error.
    struct Case {
        int line;  // 1 head, 2 press, 3 end
        std::string from, to, says;
    } cases[] = {
        {1, "\"seed\":1", "\"seed\":-1", "\"seed\" must be a whole number"},
        {1, "\"seed\":1", "\"seed\":18446744073709551616", "\"seed\" must be a whole number"},
        {1, "\"seed\":1", "\"seed\":3.5", "\"seed\" must be a whole number"},
        {1, "\"version\":1", "\"version\":11e11", "another version of the format"},
        {1, "\"version\":1", "\"version\":1.5", "another version of the format"},
        {2, "\"frame\":3", "\"frame\":2.5", "\"frame\" must be a whole number from 0"},
        {2, "\"frame\":3", "\"frame\":-1", "frame -1 is before the start"},
        {2, "\"x\":1.5", "\"x\":1e300", "\"x\" and \"y\" must be numbers"},
        {3, "\"frames\":10", "\"frames\":2147483647", "\"frames\" must be a whole number"},
        {3, "\"frames\":10", "\"frames\":4294967306", "\"frames\" must be a whole number"},
        {3, "\"frames\":10", "\"frames\":10.0", "\"frames\" must be a whole number"},
        {3, "\"hash\":\"1\"", "\"hash\":\" 1\"", "needs \"hash\" and \"traceHash\""},
        {3, "\"hash\":\"1\"", "\"hash\":\"+1\"", "needs \"hash\" and \"traceHash\""},
        {3, "\"hash\":\"1\"", "\"hash\":\"18446744073709551616\"", "needs \"hash\""},
        {3, "\"traceHash\":\"2\"", "\"traceHash\":\"2x\"", "needs \"hash\" and \"traceHash\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Without this a message left by the case before could satisfy the checks below.
        error.clear();
        auto r = Parse(c.line == 1 ? With(kHead, c.from, c.to) : kHead,
                       c.line == 2 ? With(kPress, c.from, c.to) : kPress,
                       c.line == 3 ? With(kEnd, c.from, c.to) : kEnd, error);
        EXPECT_FALSE(r);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with the file name and the right line.
        EXPECT_EQ(error.rfind("r.run:" + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(StrictInputTest, TheWindowSizeIsTwoWholeNumbers) {
    std::string error;
    auto ok = app::ParseOptions({"--window", "100x200"}, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->windowWidth, 100);
    EXPECT_EQ(ok->windowHeight, 200);
    // 63x100 and 100x16385 are well formed and fail by their size alone; the others fail by their
    // form, such as a space, a sign, a capital X or a missing side.
    for (const char* bad : {"100x 100", "+100x+100", " 100x100", "100x100x", "100x100 ", "100X100",
                            "63x100", "100x16385", "x100", "100x", "0x10x100"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(app::ParseOptions({"--window", bad}, error));
        EXPECT_NE(error.find("--window needs WIDTHxHEIGHT"), std::string::npos) << error;
    }
}

TEST(StrictInputTest, CheckLevelsArgumentsAreOneClearLine) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--levels", ""}, "--levels needs a value"},
        {{"--frobnicate"}, "unknown argument '--frobnicate' (see --help)"},
        {{"--seeds", " 5"}, "--seeds needs a whole number"},
        {{"--seeds", "+5"}, "--seeds needs a whole number"},
        {{"--jobs", "2x"}, "--jobs needs a whole number"},
        {{"--seconds", "nan"}, "--seconds needs a number"},
        {{"--seconds", " 5"}, "--seconds needs a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::ostringstream out, err;
        // Bad arguments give exit code 2, and the complaint goes to the error stream alone: one
        // newline there, nothing on the normal output.
        EXPECT_EQ(app::RunCheckLevels(c.args, out, err), 2);
        const std::string said = err.str();
        EXPECT_EQ(said.rfind("nutrun check-levels: " + c.says, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(out.str(), "");
    }
}

TEST(StrictInputTest, AButtonNameThatIsNotUtf8IsOneLineWithItsPlace) {
    std::string error;
    for (const char* name : {"\xFF\xFE", "Start \xC3", "\xED\xA0\x80", "\xC0\xAF"}) {
        SCOPED_TRACE(name);
        // A valid first line comes before the bad one, so the expected place, in.txt:2, shows that
        // lines are counted rather than fixed at 1.
        auto events =
            app::ParseInputScript("0.5 down\n1 click " + std::string(name) + "\n", "in.txt", error);
        EXPECT_FALSE(events);
        EXPECT_EQ(error.rfind("in.txt:2: the button name ", 0), 0u) << error;
        EXPECT_NE(error.find("is not valid UTF-8"), std::string::npos) << error;
    }
    // Letters and signs outside ASCII are accepted when they are properly encoded, so the refusals
    // above are about broken bytes and not about the alphabet.
    EXPECT_TRUE(app::ParseInputScript("1 click Кнопка ✓\n", "in.txt", error)) << error;
}

}  // namespace
