// The program's --headless --render: the screenshot is what the renderer drew offscreen.
#include <gtest/gtest.h>

#include <sstream>

#include "app/program.h"
#include "platform/image/png_codec.h"
#include "platform/serialization/json_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using testing_support::RunNutrun;
using testing_support::RunResult;

// With --render the screenshot is what the renderer drew offscreen, at the --window size: the
// sky at the top, the hamster in the middle of the follow camera's view.
TEST(ProgramTest, RenderedScreenshotShowsSkyAboveAndTheHamsterInTheMiddle) {
    testing_support::TempDir dir;
    auto png = dir.path() / "shot.png";
    RunResult r = RunNutrun({"--headless", "--render", "--window", "180x320", "--scene",
                             "Playground", "--seconds", "1", "--screenshot", png.string(),
                             "--data-dir", (dir.path() / "d").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    platform::Texture2D image;
    std::string error;
    ASSERT_TRUE(testing_support::ReadPngFile(png, image, error)) << error;
    ASSERT_EQ(image.width, 180);
    ASSERT_EQ(image.height, 320);
    int sky = 0, orange = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 180; ++x) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * 180 + x) * 4];
            sky += p[2] > 200 && p[2] > p[0] + 20;
        }
    for (int y = 110; y < 210; ++y)
        for (int x = 40; x < 140; ++x) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * 180 + x) * 4];
            orange += p[0] > 150 && p[0] > p[1] + 30 && p[1] > p[2] + 30;
        }
    EXPECT_GT(sky, 40 * 180 * 9 / 10) << "the top is sky (a rope may hang into it)";
    EXPECT_GT(orange, 100);
}

}  // namespace
