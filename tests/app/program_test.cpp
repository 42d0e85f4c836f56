/*
 * Runs the program with whole command lines and checks the exit code, the text on each stream and
 * the files left behind. Code 0 is success, 2 is a bad argument, input or asset, and 1 is an
 * output that could not be written. Commands that share a data folder within a test see each
 * other's saves and prefs, so their order can matter. Most tests go through RunNutrun. RunProgram
 * is called directly where the output stream itself must fail, and RunBinary starts a separate
 * process where the log's echo on standard error counts too. The input script parser is also
 * tested by itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/input_script.h"
#include "app/program.h"
#include "platform/image/png_codec.h"
#include "platform/serialization/json_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using testing_support::RunNutrun;
using testing_support::RunResult;

// A table of command lines, each with its exit code and a piece of the text it must print. Cases
// that really run frames name the temporary data folder, so they leave nothing outside it.
TEST(ProgramTest, ExitCodesAndMessages) {
    testing_support::TempDir dir;
    auto script = dir.Write("bad.txt", "0.5 down\nlater up\n");
    // The literal is split after the byte-order mark because a hex escape takes in every hex digit
    // that follows: joined up, the 0 of "0.5" would become part of \xBF.
    auto bom = dir.Write("bom.txt",
                         "\xEF\xBB\xBF"
                         "0.5 down\n1 up\n");
    // One byte over the limit and made of newlines alone, so no line in it is wrong and its size
    // is the only reason to refuse it.
    auto huge = dir.Write("huge.txt", std::string(app::kInputScriptLimit + 1, '\n'));
    const std::string fifo = (dir.path() / "fifo").string();
    // Nobody ever writes to this FIFO. A plain blocking open for reading would wait forever, so a
    // program that opened it without looking first would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto notADir = dir.Write("file", "x");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string text;  // expected in out (code 0) or err (code 2)
    };
    std::string data = (dir.path() / "data").string();
    // Half a second at 60 frames a second gives the 30 frames expected below. 18446744073709551616
    // is 2^64, one more than 64 unsigned bits hold, while the number just below it is accepted as
    // a seed. 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits. The long unknown option is
    // cut after 60 characters counted before escaping: "--x", the escape byte and "[2J" make 7,
    // which leaves room for 53 of the 100 y's.
    std::vector<Case> cases = {
        {{"--help"}, 0, "usage: nutrun"},
        {{"--headless", "--frames", "10", "--data-dir", data}, 0, "ran 10 frames"},
        {{"--headless", "--seconds", "0.5", "--data-dir", data}, 0, "ran 30 frames"},
        {{"--frames", "ten"}, 2, "--frames needs a whole number"},
        {{"--frames"}, 2, "--frames needs a value"},
        {{"--frames", "1", "--seconds", "1"}, 2, "cannot be used together"},
        {{"--bogus"}, 2, "unknown argument '--bogus'"},
        {{"--headless", "--frames", "1", "--device", "tablet", "--data-dir", data},
         0,
         "ran 1 frames"},
        {{"--headless", "--device", "toaster", "--data-dir", data},
         2,
         "no device profile 'toaster'"},
        {{"--headless", "--scene", "Nowhere"}, 2, "no scene 'Nowhere' in the build list"},
        {{"--headless", "--input", (dir.path() / "none.txt").string()},
         2,
         "cannot read the input script"},
        {{"--headless", "--input", script.string()}, 2, "bad.txt:2: 'later' is not a time"},
        {{"--window", "540"}, 2, "--window needs WIDTHxHEIGHT"},
        {{"--window", "10x10"}, 2, "--window needs WIDTHxHEIGHT"},
        {{"--window", "540x960x2"}, 2, "--window needs WIDTHxHEIGHT"},
        // Inputs that are no script are refused at once, never read to the end or waited on.
        {{"--headless", "--input", dir.path().string()}, 2, "(a directory, not a file)"},
        {{"--headless", "--input", fifo}, 2, "fifo: cannot read the input script (not a regular"},
        {{"--headless", "--input", "/dev/zero"}, 2, "(not a regular file)"},
        {{"--headless", "--input", huge.string()}, 2, "(larger than the limit of 16 MB)"},
        {{"--headless", "--frames", "2", "--input", bom.string(), "--data-dir", data},
         0,
         "ran 2 frames"},
        // Numbers that do not fit, signs, spaces and empty values are errors, never wrapped
        // or taken as the default.
        {{"--seed", "18446744073709551616"}, 2, "--seed needs a whole number from 0 to"},
        {{"--seed", "-1"}, 2, "not '-1'"},
        {{"--seed", "+1"}, 2, "not '+1'"},
        {{"--headless", "--frames", "1", "--seed", "18446744073709551615", "--data-dir", data},
         0,
         "ran 1 frames"},
        {{"--frames", " 5"}, 2, "--frames needs a whole number"},
        {{"--frames", "4294967297"}, 2, "--frames needs a whole number"},
        {{"--seconds", "1e400"}, 2, "--seconds needs a number"},
        {{"--seconds", "inf"}, 2, "--seconds needs a number"},
        {{"--scene", ""}, 2, "--scene needs a value, not an empty one"},
        {{"--input", ""}, 2, "--input needs a value, not an empty one"},
        {{"--data-dir", ""}, 2, "--data-dir needs a value, not an empty one"},
        {{"--scene", "--frames", "1"}, 2, "--scene needs a value"},  // an option is no value
        {{"save", "path", "--data-dir"}, 2, "nutrun save: --data-dir needs a directory"},
        {{"prefs", "get", "k", "--data-dir", ""}, 2, "nutrun prefs: --data-dir needs a directory"},
        {{"--headless", "--assets", notADir.string()}, 2, "file: not a directory"},
        {{"--headless", "--assets", std::string(5000, 'a')}, 2, "...: not a directory"},
        {{"--headless", "--frames", "1", "--assets", NUTRUN_ASSETS_DIR, "--data-dir", data},
         0,
         "ran 1 frames"},
        // An echoed token is cut and its control bytes escaped.
        {{"--headless", "--scene",
          "\x17"
          "4406"},
         2,
         "no scene '\\x17"
         "4406' in the build"},
        {{"--headless", "--device", "\x1b]0;"}, 2, "no device profile '\\x1B]0;'"},
        {{"prefs", "set", "k", "1\x01"}, 2, "'1\\x01' is not a whole number"},
        {{"--window", "-1e\x02"}, 2, "not '-1e\\x02'"},
        {{"--x\x1b[2J" + std::string(100, 'y')},
         2,
         "unknown argument '--x\\x1B[2J" + std::string(53, 'y') + "...' (see --help)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        RunResult r = RunNutrun(c.args);
        EXPECT_EQ(r.code, c.code);
        // Success is reported on standard output and refusal on standard error, so the expected
        // text must be on the right stream, not just somewhere.
        const std::string& where = c.code == 0 ? r.out : r.err;
        EXPECT_NE(where.find(c.text), std::string::npos) << where;
        // Exactly one newline means one complete line: a message without its line end fails here
        // just as a second message or a usage dump would.
        if (c.code == 2) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

// Three frames are enough to get from the boot scene to the tutorial. The trace goes to "-", which
// is standard output, so its events are searched for in r.out along with the program's own lines.
TEST(ProgramTest, TraceNamesSceneLoadsWithVirtualTime) {
    testing_support::TempDir dir;
    RunResult r = RunNutrun(
        {"--headless", "--frames", "3", "--trace", "-", "--data-dir", (dir.path() / "d").string()});
    ASSERT_EQ(r.code, 0);
    // The match is on raw text, so the order of the keys and the form "0.0" are part of what is
    // checked. Anyone changing how the trace is written has to change these strings too.
    EXPECT_NE(r.out.find(R"({"t":0.0,"event":"scene_loaded","buildIndex":0,"scene":"Boot"})"),
              std::string::npos)
        << r.out;
    // A new save: the level manager made by the boot scene opens the tutorial.
    EXPECT_NE(
        r.out.find(R"("event":"level_loaded","attempt":1,"buildIndex":1,"key":null,"level":1})"),
        std::string::npos)
        << r.out;
    // These searches show that each event is present, not which came first: find starts from the
    // beginning of the output every time.
    EXPECT_NE(r.out.find(R"("event":"scene_loaded","buildIndex":1,"scene":"Tutorial")"),
              std::string::npos);
}

// --seconds counts the game's own frames: a scene that locks 30 frames a second on its first
// frame plays that frame at 60 and the rest at 30, so 2 s are 1 + 60 frames.
TEST(ProgramTest, SecondsCountTheFrameRateTheGameSets) {
    testing_support::TempDir dir;
    // An assets folder with a single scene, holding a single object, so nothing but the FPSLocker
    // can set the frame rate.
    dir.Write("assets/build.json", R"({"scenes": ["scenes/Slow.scene.json"]})");
    dir.Write("assets/scenes/Slow.scene.json",
              R"({"objects": [{"name": "Lock", "components": [
                  {"type": "FPSLocker", "fields": {"count": 30}}]}]})");
    // After the first frame 1/60 s has passed. With 59 more at 1/30 s the clock stands at about
    // 1.983 s, still short of 2, and the 60th brings it to about 2.017 s. Counting all of the run
    // at 60 would give 120 frames, and all of it at 30 would give 60.
    RunResult r =
        RunNutrun({"--headless", "--seconds", "2", "--assets", (dir.path() / "assets").string(),
                   "--data-dir", (dir.path() / "d").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // Both streams are joined because this test is about the count, not about where the line is
    // printed.
    EXPECT_NE((r.out + r.err).find("ran 61 frames"), std::string::npos) << r.out << r.err;
}

// A click line names a button by its object's name and acts at its time in the run. The first
// script shows a click that works, the second one whose button has gone by then.
TEST(ProgramTest, ClickLinesPressTheNamedActiveButton) {
    testing_support::TempDir dir;
    std::string data = (dir.path() / "d").string();
    auto good = dir.Write("good.txt", "0.5 click Start Button\n");
    RunResult r = RunNutrun({"--headless", "--seconds", "1", "--trace", "-", "--data-dir", data,
                             "--input", good.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // Two separate proofs: the click event says the button was found and pressed, and the window
    // event says the game reacted by opening its "Game" window.
    EXPECT_NE(r.out.find(R"("event":"click","name":"Start Button")"), std::string::npos);
    EXPECT_NE(r.out.find(R"("event":"window","id":"Game")"), std::string::npos) << r.out;

    // The start window is gone by 1 s: its button cannot be clicked a second time.
    auto twice =
        dir.Write("twice.txt", "0.5 click Start Button\n# again\n1.5 click Start Button\n");
    r = RunNutrun({"--headless", "--seconds", "2", "--data-dir", data, "--input", twice.string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("twice.txt:3: no active button named 'Start Button'"), std::string::npos)
        << r.err;
}

// Parses scripts straight from strings. The "s" passed with each text is the name that error
// messages put before the line number, as in "s:2:".
TEST(InputScriptTest, ParsesCommentsAndRejectsBadLines) {
    std::string error;
    auto ok =
        app::ParseInputScript("# warm-up\n\n0.5 down  # press\n1.25 up\n1.25 down\n", "s", error);
    ASSERT_TRUE(ok) << error;
    // Five lines give three entries, as the comment line and the blank line add none. The last two
    // share the time 1.25, which is allowed: a time may repeat but not go back.
    ASSERT_EQ(ok->size(), 3u);
    EXPECT_DOUBLE_EQ((*ok)[1].time, 1.25);
    EXPECT_FALSE((*ok)[1].down);
    auto clicks = app::ParseInputScript("1 down\n2 click  Next Button \n", "s", error);
    ASSERT_TRUE(clicks) << error;
    // Spaces around the name are dropped and the one inside it is kept. The entry also remembers
    // its line, so a click that fails later in a run can still be reported where it was written.
    EXPECT_EQ((*clicks)[1].click, "Next Button");
    EXPECT_EQ((*clicks)[1].line, 2);
    struct Case {
        const char* text;
        const char* error;
    };
    // Times must be plain, finite decimal numbers from zero up, which shuts out "nan", "1e999" and
    // hexadecimal. In the case with two byte-order marks the first is skipped and the second stays
    // as part of the word, so it appears in the message.
    for (auto c :
         std::vector<Case>{{"1 hold\n", "s:1: expected '<seconds> down', '<seconds> up' or"},
                           {"1 click  \n", "s:1: 'click' needs the name of a button"},
                           {"2 down\n1 click Next\n", "s:2: time 1 goes back"},
                           {"-1 down\n", "s:1: '-1' is not a time"},
                           {"1 down\n0.5 up\n", "s:2: time 0.5 goes back"},
                           {"1 down now\n", "s:1: unexpected 'now'"},
                           {"nan down\n", "s:1: 'nan' is not a time"},
                           {"1e999 down\n", "s:1: '1e999' is not a time"},
                           {"\xEF\xBB\xBF\xEF\xBB\xBF"
                            "1 down\n",
                            "s:1: '\xEF\xBB\xBF"
                            "1' is not a time"},
                           {"0x10 down\n", "s:1: '0x10' is not a time"}}) {
        EXPECT_FALSE(app::ParseInputScript(c.text, "s", error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A NUL inside the time word is not the end of the number.
    EXPECT_FALSE(app::ParseInputScript(std::string("1\0x down\n", 10), "s", error));
    // The text is built with an explicit length because a string made from the bare literal would
    // end at the NUL and hold just "1". The message shows the NUL escaped and the x after it, so
    // the whole word was read.
    EXPECT_NE(error.find("s:1: '1\\x00x' is not a time"), std::string::npos) << error;
    // A 100 MB word is echoed as 60 characters.
    EXPECT_FALSE(app::ParseInputScript(std::string(1000000, '7') + "x down\n", "s", error));
    // The whole message is compared, so this also proves that nothing of the long word follows the
    // dots.
    EXPECT_EQ(error, "s:1: '" + std::string(60, '7') + "...' is not a time in seconds");
    // A byte-order mark opens the first line only.
    auto bom = app::ParseInputScript("\xEF\xBB\xBF# first\n2 down\n", "s", error);
    ASSERT_TRUE(bom) << error;
    // The mark has to be gone before the line is looked at, or "# first" would not start with its
    // comment sign. One entry, the press at 2, is left.
    EXPECT_EQ(bom->size(), 1u);
}

}  // namespace

namespace {

// Takes a picture after one second of a scene and looks for the hamster by colour, so the test
// survives small changes in drawing that a comparison with a stored image would not.
TEST(ProgramTest, ScreenshotShowsTheHamsterAtTheCentreOfASideView) {
    testing_support::TempDir dir;
    auto png = dir.path() / "shot.png";
    RunResult r =
        RunNutrun({"--headless", "--scene", "Playground", "--seconds", "1", "--screenshot",
                   png.string(), "--data-dir", (dir.path() / "d").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    platform::Texture2D image;
    std::string error;
    ASSERT_TRUE(testing_support::ReadPngFile(png, image, error)) << error;
    // No --window is given, so this is the size a headless screenshot has by default.
    EXPECT_EQ(image.width, 960);
    EXPECT_EQ(image.height, 540);
    // The view follows the ragdoll: its orange body parts fill pixels near the middle.
    int orange = 0;
    // Looks at a square of 120 by 120 pixels around the middle, 14400 in all. More than 200 of
    // them must be orange, a low bar that leaves room for the pose the ragdoll happens to be in.
    for (int y = image.height / 2 - 60; y < image.height / 2 + 60; ++y)
        for (int x = image.width / 2 - 60; x < image.width / 2 + 60; ++x) {
            // Pixels lie row by row with four bytes each, red, green and blue first. The middle
            // one, x 480 and y 270, starts at (270 * 960 + 480) * 4 = 1038720. The cast makes the
            // sum run in size_t rather than int.
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            // The condition adds 1 or 0. Green has both a lower and an upper bound, which keeps
            // out red on one side and yellow or white on the other.
            orange += p[0] > 200 && p[1] > 120 && p[1] < 190 && p[2] < 110;
        }
    EXPECT_GT(orange, 200);
    // The folder "no/dir" does not exist and is not made for the picture. The run itself is fine,
    // so the result is 1 for a failed output and not 2 for a bad command line.
    RunResult bad = RunNutrun({"--headless", "--frames", "1", "--screenshot",
                               (dir.path() / "no" / "dir" / "x.png").string(), "--data-dir",
                               (dir.path() / "d").string()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("cannot write the screenshot"), std::string::npos);
}

/// A stream whose every write fails, as standard output does when it is closed.
class ClosedStream : public std::streambuf {
  protected:
    // There is no buffer space here, so single characters arrive at overflow and longer text at
    // xsputn. An ostream answers either failure by setting its bad bit, which stays set, so a
    // caller can still notice it after the last write.
    int overflow(int) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// An output that cannot be written must not cut the game short: the run plays to its end, then
// reports one error and returns 1. The same is asked of standard output.
TEST(ProgramTest, OutputsThatCannotBeWrittenFailTheRunAtItsEnd) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "d").string();
    const std::string script = std::string(NUTRUN_ASSETS_DIR) + "/input/playground_finish.txt";
    // The playground run grabs, so the analytics log has lines to write.
    const std::vector<std::string> run = {"--headless", "--scene", "Playground", "--seconds", "6.3",
                                          "--input",    script,    "--data-dir", data};
    struct Case {
        std::vector<std::string> extra;
        std::string says;
        const char* scene = "Playground";  // null: the game's own flow from the boot scene
    };
    // /dev/full can be opened but every write to it fails as on a full disk, while a path in a
    // folder that does not exist fails at opening. The two kinds of failure must end the same way.
    const Case cases[] = {
        {{"--trace", "/dev/full"}, "nutrun: cannot write the trace /dev/full\n"},
        {{"--analytics-log", "/dev/full"}, "nutrun: cannot write the analytics log /dev/full\n"},
        {{"--screenshot", "/dev/full"}, "nutrun: cannot write the screenshot /dev/full\n"},
        {{"--trace", (dir.path() / "no" / "t.txt").string()}, "cannot write the trace"},
        {{"--audio-out", "/dev/full"}, "nutrun: cannot write the audio /dev/full\n"},
        {{"--audio-out", (dir.path() / "no" / "a.wav").string()}, "cannot write the audio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra[1]);
        std::vector<std::string> args = run;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        RunResult r = RunNutrun(args);
        EXPECT_EQ(r.code, 1);
        // 6.3 s at 60 frames a second are 378 frames, so this line proves that the run was played
        // in full in spite of the bad output.
        EXPECT_NE(r.out.find("nutrun: ran 378 frames"), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // One line in total: the failure is reported once, even for an output that is written to
        // many times during the run.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // The same run with writable outputs succeeds, and the log holds the grab's haptics.
    std::vector<std::string> args = run;
    // Without this run the failures above could come from the command itself. It uses the same
    // arguments with good paths and must return 0.
    const std::string log = (dir.path() / "a.log").string();
    args.insert(args.end(), {"--analytics-log", log, "--trace", (dir.path() / "t").string()});
    RunResult ok = RunNutrun(args);
    EXPECT_EQ(ok.code, 0) << ok.err;
    std::string logged;
    ASSERT_TRUE(platform::ReadTextFile(log, logged));
    EXPECT_NE(logged.find("\"haptics\""), std::string::npos);

    // Standard output that takes nothing: the run, help and the save command all fail.
    for (std::vector<std::string> closed :
         {std::vector<std::string>{"--headless", "--frames", "1", "--data-dir", data},
          std::vector<std::string>{"--help"},
          std::vector<std::string>{"save", "path", "--data-dir", data}}) {
        SCOPED_TRACE(closed[0]);
        // The stream is handed to RunProgram directly, since RunNutrun returns what was printed
        // and gives no way to pass in a stream that fails.
        ClosedStream buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        EXPECT_EQ(app::RunProgram(closed, out, err), 1);
        EXPECT_EQ(err.str(), "nutrun: cannot write to standard output\n");
    }
}

// Covers the two data folders that hold no saves for different reasons: a path that is a file is
// an error, and a folder that does not exist is a plain success with nothing to do.
TEST(ProgramTest, SaveResetSaysWhatItDid) {
    testing_support::TempDir dir;
    auto file = dir.Write("file", "x");
    RunResult r = RunNutrun({"save", "reset", "--data-dir", file.string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "nutrun save: " + file.string() + ": not a directory, so it holds no saves\n");
    EXPECT_EQ(r.out, "");
    // The file is read back into r.out, already checked to be empty, to show that the refused
    // reset neither removed nor changed it.
    EXPECT_EQ(platform::ReadTextFile(file, r.out), true);
    EXPECT_EQ(r.out, "x");
    r = RunNutrun({"save", "reset", "--data-dir", (dir.path() / "none").string()});
    EXPECT_EQ(r.code, 0);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the output begins with the words.
    EXPECT_EQ(r.out.rfind("no saves in ", 0), 0u) << r.out;
}

}  // namespace

namespace {

/// Runs the built program in a process of its own: its standard error holds the log's echo
/// as well as the program's own lines.
RunResult RunBinary(const std::vector<std::string>& args, const testing_support::TempDir& dir) {
    return testing_support::RunProcess(NUTRUN_BIN, args, dir.path());
}

// Damages one asset at a time in a copy of the real ones and expects code 2 with a single line
// that names the file. The messages run from the scene through the field that refers to the asset
// down to the asset, so a reader can follow the chain.
TEST(ProgramTest, ABrokenFileIsOneLineOnStandardError) {
    testing_support::TempDir dir;
    const auto assets = dir.path() / "assets";
    std::filesystem::copy(NUTRUN_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    const std::string data = (dir.path() / "d").string();
    struct Case {
        const char* file;      // below the assets
        std::string from, to;  // replaced in the shipped file; no `from`: `to` is the file
        std::string says;
        const char* scene = "Playground";  // null: the game's own flow from the boot scene
    };
    // The first case is valid JSON with the wrong type in one field, the next is not JSON at all,
    // and the third is a scene of the wrong shape. The last breaks a file that is needed only
    // after the game has changed scene, so its error comes up during the run.
    const Case cases[] = {
        {"data/Characteristic Data.asset.json", "\"gravity\": 20", "\"gravity\": [1]",
         "nutrun: scenes/Playground.scene.json: field 'objects[4].components[0](PlayerMovement)"
         ".fields.data': cannot load asset: data/Characteristic Data.asset.json: field "
         "'gravity': expected a number, found array\n"},
        {"data/Characteristic Data.asset.json", "", "{",
         "cannot load asset: data/Characteristic Data.asset.json: not valid JSON"},
        {"scenes/Playground.scene.json", "", "{\"objects\": 5}",
         "nutrun: scenes/Playground.scene.json: expected an object with an array \"objects\"\n"},
        // The boot scene loads fine; the tutorial it switches to names a broken template.
        {"prefabs/tiles/TutorialRope1.tile.prefab.json", "", "{",
         "[error] scenes/Tutorial.scene.json: field 'objects[5].components[0](TilesManager).fields"
         ".startTiles[2]': cannot load template: prefabs/tiles/TutorialRope1.tile.prefab.json",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string text = c.to;
        if (!c.from.empty()) {
            ASSERT_TRUE(
                platform::ReadTextFile(std::string(NUTRUN_ASSETS_DIR) + "/" + c.file, text));
            // Guards the replacement below: if the shipped file no longer holds the text, find
            // gives npos and replace would throw. Stopping here points to the table as the thing
            // to update.
            ASSERT_NE(text.find(c.from), std::string::npos);
            text.replace(text.find(c.from), c.from.size(), c.to);
        }
        // Starts each case from a fresh copy. Otherwise the file broken by the case before would
        // still be there and could cause the error in its place.
        std::filesystem::remove_all(assets);
        std::filesystem::copy(NUTRUN_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
        testing_support::TempDir scratch;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the program starts and reads the file.
        std::ofstream(assets / c.file, std::ios::trunc) << text;
        std::vector<std::string> args = {"--headless",    "--frames",   "30", "--assets",
                                         assets.string(), "--data-dir", data};
        // With no scene named the program starts at its boot scene, and 30 frames give it time to
        // go on to the tutorial.
        if (c.scene)
            args.insert(args.end(), {"--scene", c.scene});
        RunResult r = RunBinary(args, scratch);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The process's standard error also carries the log's echo, so one newline means that the
        // same failure is not printed a second time by the log.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace

// Follows one key through its life in a single data folder, then checks what the value does to an
// editor run.
TEST(PrefsCommandTest, SetsReadsAndDeletesTheEditorSwitch) {
    testing_support::TempDir dir;
    std::string data = (dir.path() / "d").string();
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string text;
    };
    // The order matters, as every case works on the store the earlier ones left. The key is
    // missing at first, reads back as 1 once set, and is missing again after the delete. A
    // negative whole number is a valid value. In "set" without a value, --data-dir is taken as the
    // option and not as the value, so the usage message appears.
    std::vector<Case> cases = {
        {{"prefs", "get", "IsLoadOnStart", "--data-dir", data}, 2, "no value for 'IsLoadOnStart'"},
        {{"prefs", "set", "IsLoadOnStart", "1", "--data-dir", data}, 0, "IsLoadOnStart = 1"},
        {{"prefs", "get", "IsLoadOnStart", "--data-dir", data}, 0, "1\n"},
        {{"prefs", "set", "IsLoadOnStart", "-3", "--data-dir", data}, 0, "IsLoadOnStart = -3"},
        {{"prefs", "set", "IsLoadOnStart", "one", "--data-dir", data}, 2, "'one' is not a whole"},
        {{"prefs", "set", "IsLoadOnStart", "--data-dir", data}, 2, "expected 'get KEY'"},
        {{"prefs", "delete", "IsLoadOnStart", "--data-dir", data}, 0, "deleted IsLoadOnStart"},
        {{"prefs", "get", "IsLoadOnStart", "--data-dir", data}, 2, "no value"},
        {{"prefs", "--bogus"}, 2, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        RunResult r = RunNutrun(c.args);
        EXPECT_EQ(r.code, c.code);
        // A refused command must say why on standard error, and a good one must answer on standard
        // output. Both are printed when the text is not found.
        EXPECT_NE((c.code == 0 ? r.out : r.err).find(c.text), std::string::npos) << r.out << r.err;
    }
    // An editor run keeps the scene it opens unless the switch is 1 (a new save: the tutorial).
    for (const auto& [value, scene] : {std::pair{"0", "scene Level_3"}, {"1", "scene Tutorial"}}) {
        // The table above ended with the key deleted, so each round first writes its own value,
        // and the second round's 1 replaces the 0. The editor run opens Level_3 both times, which
        // leaves the switch as the only difference between them.
        RunNutrun({"prefs", "set", "IsLoadOnStart", value, "--data-dir", data});
        RunResult r = RunNutrun(
            {"--headless", "--editor", "--scene", "Level_3", "--frames", "3", "--data-dir", data});
        EXPECT_NE(r.out.find(scene), std::string::npos) << value << r.out;
    }
}
