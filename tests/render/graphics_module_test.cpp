// The built program and its graphics module: a window or --render loads the module beside the
// executable (an undefined symbol or a broken loader fails here), a headless run or a support
// command maps none of the window libraries, and a module that cannot be loaded is one line
// and a headless run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/graphics_module.h"
#include "platform/serialization/json_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunProcess;
using testing_support::RunResult;

/// The shared objects the run of `binary ARGS...` loaded, as the dynamic loader names them
/// (LD_DEBUG=files: "file=NAME [ns];  needed by ..." or "...;  dynamically loaded by ...").
std::vector<std::string> LoadedLibraries(const std::string& binary,
                                         const std::vector<std::string>& args,
                                         const testing_support::TempDir& dir, RunResult& run) {
    // The loader adds the process id to the LD_DEBUG_OUTPUT name, so each process of the run
    // writes a file of its own. That is why a whole folder is set aside and read back.
    const fs::path log = dir.path() / "ld";
    fs::create_directories(log);
    run = RunProcess(binary, args, dir.path(), "",
                     {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (log / "files").string()});
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(log)) {
        std::string text;
        platform::ReadTextFile(entry.path(), text);
        // The name is the text between "file=" and the next " [": "file=libm.so.6 [0];  needed by"
        // yields "libm.so.6". An object that the log mentions several times is listed as often.
        for (size_t at = text.find("file="); at != std::string::npos;
             at = text.find("file=", at + 1)) {
            size_t end = text.find(" [", at);
            if (end != std::string::npos)
                names.push_back(text.substr(at + 5, end - at - 5));
        }
    }
    return names;
}

/// The first loaded library whose name holds any of `parts`, else "".
std::string FirstOf(const std::vector<std::string>& names, const std::vector<std::string>& parts) {
    // Parts match anywhere in a name, so "libSDL2" finds a full path with a version at its end.
    // With several parts one hit is enough, so a caller that needs all of them has to ask for each
    // in turn.
    for (const auto& n : names)
        for (const auto& p : parts)
            if (n.find(p) != std::string::npos)
                return n;
    return "";
}

// The names carry no version or suffix, as they are matched as substrings; "libGL" therefore
// covers names such as libGLX and libGLdispatch too. The graphics module itself is in the list, so
// a headless run may not map even that.
const std::vector<std::string> kWindowLibraries = {platform::graphics::kModuleFileName,
                                                   "libSDL2",
                                                   "libepoxy",
                                                   "libfreetype",
                                                   "libX11",
                                                   "libwayland",
                                                   "libasound",
                                                   "libpulse",
                                                   "libdbus",
                                                   "libGL",
                                                   "libEGL"};

/// True when the top rows are mostly sky (blue over red).
bool SkyOnTop(const platform::Texture2D& image) {
    int sky = 0;
    // Only the top eighth is looked at. A picture of 180x320 gives 40 rows or 7200 pixels, of
    // which more than 6480 must be sky. A picture under 8 rows high gives no rows and the answer
    // is false.
    const int rows = image.height / 8;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            // Blue has to be both bright and clearly above red, so white or grey pixels do not
            // count.
            sky += p[2] > 200 && p[2] > p[0] + 20;
        }
    return sky > rows * image.width * 9 / 10;
}

// The program runs twice with the same arguments: first plainly, so that its error output and
// picture can be judged, then under the loader's log to list what it mapped.
TEST(GraphicsModuleTest, RenderingHeadlessLoadsTheModuleAndDrawsWithTheRenderer) {
    testing_support::TempDir dir;
    const fs::path shot = dir.path() / "shot.png";
    const std::vector<std::string> args = {
        "--headless",   "--render",    "--window",   "180x320",
        "--scene",      "Playground",  "--frames",   "1",
        "--screenshot", shot.string(), "--data-dir", (dir.path() / "d").string()};
    RunResult r = RunProcess(NUTRUN_BIN, args, dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    // A run that falls back to headless also exits with 0, so the exit code alone would not show
    // that the module failed to load.
    EXPECT_EQ(r.err, "") << "no notice of a fallback";
    platform::Texture2D image;
    std::string error;
    ASSERT_TRUE(testing_support::ReadPngFile(shot, image, error)) << error;
    EXPECT_EQ(image.width, 180) << "the side view is 960x540";
    EXPECT_EQ(image.height, 320);
    EXPECT_TRUE(SkyOnTop(image));

    auto loaded = LoadedLibraries(NUTRUN_BIN, args, dir, r);
    ASSERT_EQ(r.code, 0) << r.err;
    // Each library is asked for by itself, because a single call with all four would be satisfied
    // by the first one found.
    for (const char* needed :
         {platform::graphics::kModuleFileName, "libSDL2", "libepoxy", "libfreetype"})
        EXPECT_NE(FirstOf(loaded, {needed}), "") << needed << " was not loaded";
}

TEST(GraphicsModuleTest, HeadlessRunsAndCommandsLoadNoWindowLibrary) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "d").string();
    // The third case takes a screenshot without --render, so writing the side view has to work
    // without the window libraries as well.
    const std::vector<std::vector<std::string>> cases = {
        {"--help"},
        {"--headless", "--scene", "Playground", "--frames", "1", "--data-dir", data},
        {"--headless", "--scene", "Playground", "--frames", "1", "--data-dir", data, "--screenshot",
         (dir.path() / "side.png").string()},
        {"save", "path", "--data-dir", data},
        {"prefs", "set", "Volume", "3", "--data-dir", data},
        {"check-levels", "--seeds", "1", "--levels", "1", "--seconds", "0.5", "--jobs", "1"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        RunResult r;
        auto loaded = LoadedLibraries(NUTRUN_BIN, args, dir, r);
        ASSERT_NE(r.code, -1);
        // An empty list would make the check below pass without having seen anything, so the log
        // must be shown to work first.
        ASSERT_FALSE(loaded.empty()) << "the loader's log is empty: " << r.err;
        EXPECT_EQ(FirstOf(loaded, kWindowLibraries), "");
        // The next case logs into the same folder, and names left from this one would be counted
        // as its own.
        fs::remove_all(dir.path() / "ld");
    }
}

TEST(GraphicsModuleTest, AModuleThatCannotBeLoadedIsOneLineAndAHeadlessRun) {
    testing_support::TempDir dir;
    // The executable alone in a folder of its own: the module is looked for beside it only,
    // not in the working directory nor the library path, which both hold the real one here.
    const fs::path bin = dir.path() / "bin" / "nutrun";
    fs::create_directories(bin.parent_path());
    std::error_code ec;
    // Linking fails when, for one, the temporary folder is on another file system. The error goes
    // into ec instead of being thrown, and the program is copied instead.
    fs::create_hard_link(NUTRUN_BIN, bin, ec);
    if (ec)
        fs::copy_file(NUTRUN_BIN, bin);
    // This folder holds the real module. It is handed to each run below as the working directory
    // and as LD_LIBRARY_PATH, so a program that searched either would load the module and print no
    // notice.
    const std::string real = fs::path(NUTRUN_BIN).parent_path().string();
    const fs::path module = bin.parent_path() / platform::graphics::kModuleFileName;
    const std::string data = (dir.path() / "d").string();
    const fs::path shot = dir.path() / "shot.png";

    struct Case {
        const char* what;
        // Null and "" are different cases: the first leaves no file beside the executable, the
        // second puts an empty one there.
        const char* module;  // the file put beside the executable, or null for none
        std::vector<std::string> args;
        std::string ends;  // the one line's end
    };
    const std::string kRenderOff = "; --render is off and the screenshot is the side view\n";
    const Case cases[] = {
        {"absent",
         nullptr,
         {"--headless", "--render", "--frames", "1", "--screenshot", shot.string()},
         kRenderOff},
        {"absent, a window asked for",
         nullptr,
         {"--frames", "1"},
         "; running headless (--headless)\n"},
        {"not a shared object",
         "not a module",
         {"--headless", "--render", "--frames", "1", "--screenshot", shot.string()},
         kRenderOff},
        {"empty", "", {"--frames", "1"}, "; running headless (--headless)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is shared by all cases. A module file from the case before would spoil an
        // "absent" case, and an old screenshot would be read as if this run had written it.
        // Removing a file that is not there is no error.
        fs::remove(module);
        fs::remove(shot);
        // The pointer is tested and not the text, so the empty module is still written.
        if (c.module)
            dir.Write("bin/" + module.filename().string(), c.module);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--scene", "Playground", "--data-dir", data});
        RunResult r = RunProcess(bin.string(), args, dir.path(), real, {"LD_LIBRARY_PATH=" + real});
        ASSERT_EQ(r.code, 0) << r.err;
        // With a start position of 0, rfind can match only at the very beginning, so this reads as
        // "starts with".
        EXPECT_EQ(r.err.rfind("nutrun: cannot load the graphics module (", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(module.string()), std::string::npos) << r.err;
        // Without this guard a shorter output would wrap the subtraction below round to a huge
        // position, and substr would throw.
        ASSERT_GE(r.err.size(), c.ends.size());
        EXPECT_EQ(r.err.substr(r.err.size() - c.ends.size()), c.ends) << r.err;
        // The expected end brings its own newline, so a count of one means that the notice is a
        // single line with nothing before or after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // The failed load must not end the program: it still runs the one frame asked for.
        EXPECT_NE(r.out.find("nutrun: ran 1 frames"), std::string::npos) << r.out;
        // Only the cases that ask for a screenshot have one to read. Its size tells which picture
        // it is, as the side view is 960x540.
        if (std::find(args.begin(), args.end(), "--screenshot") != args.end()) {
            platform::Texture2D image;
            std::string error;
            ASSERT_TRUE(testing_support::ReadPngFile(shot, image, error)) << error;
            EXPECT_EQ(image.width, 960) << "the side view";
            EXPECT_EQ(image.height, 540);
        }
    }
}

}  // namespace
