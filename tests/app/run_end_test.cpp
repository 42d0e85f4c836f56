// How a run ends: bad content met while playing unattended fails it with exit code 2 and the
// first error as its line (repeats printed once), and the temporary folders of soaks, replays
// and checks are gone on every way out, or swept by the next run once their process is gone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/run_folders.h"
#include "platform/core/app.h"
#include "platform/serialization/json_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunNutrun;
using testing_support::RunResult;

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(RunEndTest, ContentErrorsMetWhilePlayingEndTheRunWithExitTwo) {
    testing_support::TempDir dir;
    fs::copy(platform::App::AssetsPath(), dir.path() / "assets", fs::copy_options::recursive);
    // Two tracks whose tile template cannot be chained: the same error twice.
    dir.Write("assets/prefabs/Flat.prefab.json", R"({"objects": [{"name": "Flat"}]})");
    nlohmann::json manager = {{"type", "TilesManager"},
                              {"fields",
                               {{"startCount", 1},
                                {"startTiles", nlohmann::json::array()},
                                {"mainTiles", {"prefabs/Flat.prefab.json"}}}}};
    nlohmann::json scene = {
        {"objects",
         {{{"name", "A"}, {"components", {manager}}}, {{"name", "B"}, {"components", {manager}}}}}};
    dir.Write("assets/scenes/Bad.scene.json", scene.dump());
    dir.Write("assets/build.json", R"({"scenes": ["scenes/Bad.scene.json"]})");
    // A process of its own: the log echoes to the program's standard error.
    RunResult r = testing_support::RunProcess(
        NUTRUN_BIN,
        {"--headless", "--frames", "3", "--assets", (dir.path() / "assets").string(), "--data-dir",
         (dir.path() / "d").string()},
        dir.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("2 errors logged"), std::string::npos) << r.out;
    EXPECT_EQ(Count(r.err, "has no Tile component"), 1u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

pid_t GonePid() {
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(RunEndTest, TheSweepRemovesOnlyRunFoldersOfGoneProcesses) {
    testing_support::TempDir temp;
    const std::string dead = std::to_string(GonePid());
    struct Case {
        std::string name;
        bool folder, swept;
    } cases[] = {
        {"nutrun-soak-" + dead, true, true},
        {"nutrun-replay-" + dead + "-3", true, true},
        {"nutrun-check-" + dead, true, true},
        {"nutrun-soak-1", true, false},  // a process that runs
        {"nutrun-soak-" + std::to_string(::getpid()), true, false},
        {"nutrun-replay-" + dead, false, false},  // a file
        {"nutrun-save-" + dead, true, false},
        {"nutrun-soak-" + dead + "x", true, false},
        {"nutrun-soak-", true, false},
        {"nutrun-test-" + dead + "-4", true, false},  // another kind: swept below
    };
    for (const Case& c : cases) {
        if (c.folder)
            temp.Write(c.name + "/inside", "x");
        else if (!fs::exists(temp.path() / c.name))
            temp.Write(c.name, "x");
    }
    EXPECT_EQ(app::SweepRunFolders(temp.path()), 3);
    for (const Case& c : cases) {
        if (c.folder) {
            EXPECT_EQ(fs::exists(temp.path() / c.name), !c.swept) << c.name;
        }
    }
    // The tests' and benches' folders, by the kinds they name.
    const std::string_view testKind[] = {"nutrun-test-"};
    EXPECT_EQ(app::SweepRunFolders(temp.path(), testKind), 1);
    EXPECT_FALSE(fs::exists(temp.path() / ("nutrun-test-" + dead + "-4")));
    EXPECT_TRUE(fs::exists(temp.path() / "nutrun-soak-1"));
}

TEST(RunEndTest, AReplayRefusedAfterItsFolderWasMadeLeavesNoFolder) {
    testing_support::TempDir dir;
    const std::string record = (dir.path() / "r.run").string();
    ASSERT_EQ(RunNutrun({"--headless", "--scene", "Playground", "--frames", "2", "--data-dir",
                         (dir.path() / "d").string(), "--record", record})
                  .code,
              0);
    std::string text;
    ASSERT_TRUE(platform::ReadTextFile(record, text));
    text.replace(text.find("\"buildList\":["), 13, "\"buildList\":[\"scenes/Other.scene.json\",");
    RunResult r = RunNutrun({"--replay", dir.Write("other.run", text).string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("recorded with another build list"), std::string::npos) << r.err;
    const std::string mine = "nutrun-replay-" + std::to_string(::getpid()) + "-";
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_NE(e.path().filename().string().rfind(mine, 0), 0u) << e.path();
}

}  // namespace
