#include <gtest/gtest.h>

#include <sstream>

#include "app/input_script.h"
#include "app/program.h"
#include "platform/image/png_codec.h"
#include "platform/serialization/json_file.h"
#include "support/temp_dir.h"

namespace {

struct RunResult {
    int code;
    std::string out, err;
};

RunResult RunNutrun(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = app::RunProgram(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(ProgramTest, ExitCodesAndMessages) {
    testing_support::TempDir dir;
    auto script = dir.Write("bad.txt", "0.5 down\nlater up\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string text;  // expected in out (code 0) or err (code 2)
    };
    std::string data = (dir.path() / "data").string();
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        RunResult r = RunNutrun(c.args);
        EXPECT_EQ(r.code, c.code);
        const std::string& where = c.code == 0 ? r.out : r.err;
        EXPECT_NE(where.find(c.text), std::string::npos) << where;
        if (c.code == 2) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

TEST(ProgramTest, TraceNamesSceneLoadsWithVirtualTime) {
    testing_support::TempDir dir;
    RunResult r = RunNutrun(
        {"--headless", "--frames", "3", "--trace", "-", "--data-dir", (dir.path() / "d").string()});
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.out.find(R"({"t":0.0,"event":"scene_loaded","buildIndex":0,"scene":"Boot"})"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(R"("event":"scene_loaded","buildIndex":1,"scene":"Demo")"),
              std::string::npos);
}

TEST(InputScriptTest, ParsesCommentsAndRejectsBadLines) {
    std::string error;
    auto ok =
        app::ParseInputScript("# warm-up\n\n0.5 down  # press\n1.25 up\n1.25 down\n", "s", error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->size(), 3u);
    EXPECT_DOUBLE_EQ((*ok)[1].time, 1.25);
    EXPECT_FALSE((*ok)[1].down);
    struct Case {
        const char* text;
        const char* error;
    };
    for (auto c :
         std::vector<Case>{{"1 hold\n", "s:1: expected '<seconds> down' or '<seconds> up'"},
                           {"-1 down\n", "s:1: '-1' is not a time"},
                           {"1 down\n0.5 up\n", "s:2: time 0.5 goes back"},
                           {"1 down now\n", "s:1: unexpected 'now'"},
                           {"nan down\n", "s:1: 'nan' is not a time"}}) {
        EXPECT_FALSE(app::ParseInputScript(c.text, "s", error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace

namespace {

TEST(ProgramTest, ScreenshotShowsTheHamsterAtTheCentreOfASideView) {
    testing_support::TempDir dir;
    auto png = dir.path() / "shot.png";
    RunResult r =
        RunNutrun({"--headless", "--scene", "Playground", "--seconds", "1", "--screenshot",
                   png.string(), "--data-dir", (dir.path() / "d").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string bytes;
    ASSERT_TRUE(platform::ReadTextFile(png, bytes));
    platform::Texture2D image;
    std::string error;
    ASSERT_TRUE(platform::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                    image, error))
        << error;
    EXPECT_EQ(image.width, 960);
    EXPECT_EQ(image.height, 540);
    // The view follows the ragdoll: its orange body parts fill pixels near the middle.
    int orange = 0;
    for (int y = image.height / 2 - 60; y < image.height / 2 + 60; ++y)
        for (int x = image.width / 2 - 60; x < image.width / 2 + 60; ++x) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            orange += p[0] > 200 && p[1] > 120 && p[1] < 190 && p[2] < 110;
        }
    EXPECT_GT(orange, 200);
    RunResult bad = RunNutrun({"--headless", "--frames", "1", "--screenshot",
                               (dir.path() / "no" / "dir" / "x.png").string(), "--data-dir",
                               (dir.path() / "d").string()});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("cannot write the screenshot"), std::string::npos);
}

}  // namespace
