// check-levels over a build of its own: a temporary assets folder with a level the automatic
// player wins and one it cannot (a gap that no hookable spans).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "app/autoplay/check_levels.h"
#include "app/autoplay/level_runs.h"
#include "platform/core/app.h"
#include "platform/serialization/json_file.h"
#include "support/temp_dir.h"

namespace {

// Each test gets its own copy of the assets in a temporary folder, with a build list of the boot
// scene and two levels, and the check is pointed at it through an environment variable. Level 1 is
// the playground track and level 2 the same track with its first rope removed, so the expected
// result of every run is known beforehand. The tests then call the command in this process and
// judge it by its exit code, its printed text and its JSON report.
class CheckLevels : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy(platform::App::AssetsPath(), dir.path() / "assets",
                              std::filesystem::copy_options::recursive);
        std::string text;
        ASSERT_TRUE(
            platform::ReadTextFile(dir.path() / "assets/scenes/Playground.scene.json", text));
        nlohmann::json winnable = nlohmann::json::parse(text);
        // The same track without its rope: nothing spans the first gap.
        nlohmann::json unwinnable = winnable;
        auto& objects = unwinnable["objects"];
        // remove_if only moves the kept objects to the front, so the erase is needed to cut off
        // the leftover tail.
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [](const nlohmann::json& o) {
                                         // rfind with position 0 is a "starts with" test: "Rope 1"
                                         // and any longer id that begins so go, and "Rope 2"
                                         // stays. An object without an id reads as "" and is kept.
                                         return o.value("id", "").rfind("Rope 1", 0) == 0;
                                     }),
                      objects.end());
        dir.Write("assets/scenes/Level_1.scene.json", winnable.dump());
        dir.Write("assets/scenes/Level_2.scene.json", unwinnable.dump());
        dir.Write("assets/build.json",
                  R"({"scenes": ["scenes/Boot.scene.json", "scenes/Level_1.scene.json",
                                 "scenes/Level_2.scene.json"]})");
        ::setenv("NUTRUN_ASSETS", (dir.path() / "assets").c_str(), 1);
    }
    // The variable belongs to the whole process, so left set it would still name this test's
    // folder for the tests that run after it.
    void TearDown() override { ::unsetenv("NUTRUN_ASSETS"); }
    // Each call overwrites out and err, so they hold the text of the latest run and a loop of
    // calls can check one case at a time.
    int Check(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        int code = app::RunCheckLevels(args, o, e);
        out = o.str();
        err = e.str();
        return code;
    }
    testing_support::TempDir dir;
    std::string out, err;
};

TEST_F(CheckLevels, ALevelWonByNoSeedFailsTheCheckByName) {
    std::string json = (dir.path() / "report.json").string();
    // Two levels by two seeds make four runs. Level 1 wins both of its runs and level 2 neither,
    // hence "2/4" below, and one level without a win is enough for exit code 1.
    EXPECT_EQ(Check({"--seeds", "2", "--jobs", "2", "--json", json}), 1) << out << err;
    EXPECT_NE(out.find("level 2 (Level_2) was won by no seed"), std::string::npos) << out;
    EXPECT_EQ(out.find("level 1 (Level_1) was won by no seed"), std::string::npos) << out;
    EXPECT_NE(out.find("2/4 runs won"), std::string::npos) << out;

    std::string text;
    ASSERT_TRUE(platform::ReadTextFile(json, text));
    auto report = nlohmann::json::parse(text);
    ASSERT_EQ(report["levels"].size(), 2u);
    EXPECT_EQ(report["levels"][0]["key"], "1");
    EXPECT_EQ(report["levels"][0]["won"], 2);
    const auto& lost = report["levels"][1];
    EXPECT_EQ(lost["won"], 0);
    for (const auto& run : lost["results"]) {
        EXPECT_EQ(run["end"], "fell");  // into the gap, onto the reload volume
        EXPECT_EQ(run["grabs"], 0);
        EXPECT_EQ(run["lastGrab"], "");
    }
    EXPECT_EQ(report["summary"]["wonByNone"], nlohmann::json::array({"2 (Level_2)"}));
}

// Level 2 would turn the exit code to 1, so the 0 here also shows that it was left out.
TEST_F(CheckLevels, OnlyTheLevelsAskedForArePlayed) {
    EXPECT_EQ(Check({"--seeds", "1", "--levels", "1"}), 0) << out << err;
    EXPECT_NE(out.find("1/1 runs won"), std::string::npos) << out;
    EXPECT_EQ(out.find("Level_2"), std::string::npos) << out;
}

TEST_F(CheckLevels, BadArgumentsExitTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The level case relies on the fixture's build list, which has levels 1 and 2 but no 9. "0" is
    // refused although it is a number, and "--json" fails because nothing follows it.
    std::vector<Case> cases = {
        {{"--seeds", "0"}, "--seeds needs a whole number"},
        {{"--jobs", "many"}, "--jobs needs a whole number"},
        {{"--levels", "9"}, "no level '9' in the build list"},
        {{"--json"}, "--json needs a value"},
        {{"--bogus"}, "unknown argument '--bogus'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Code 2 keeps a wrong command line apart from code 1, a level that no seed won.
        EXPECT_EQ(Check(c.args), 2);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

// A piece of work that throws is its own process's failure: its reason comes back in place of
// a result, the other pieces' results stand, and the child never returns into this code.
TEST(CheckWorkers, AWorkerThatThrowsReportsWhyAndEndsThere) {
    const pid_t self = ::getpid();
    std::ostringstream err;
    std::vector<nlohmann::json> results = app::RunAll(
        3,
        [](size_t i) -> nlohmann::json {
            if (i == 1)
                throw std::runtime_error("cannot write save file");
            return {{"piece", i}};
        },
        2, "pieces", err);
    ASSERT_EQ(::getpid(), self);  // a child that came back here would go on as this test
    // Results are placed by the index of their piece, so the failed piece 1 keeps its slot between
    // 0 and 2.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], (nlohmann::json{{"piece", 0}}));
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(results[1], (nlohmann::json{{"error", "the run failed: cannot write save file"}}));
    EXPECT_EQ(results[2], (nlohmann::json{{"piece", 2}}));
}

TEST(LevelRuns, LevelsOfABuildAndTheirKeys) {
    std::vector<std::string> build = {
        "scenes/Boot.scene.json",       "scenes/Tutorial.scene.json",
        "scenes/Level_1.scene.json",    "scenes/Level_10_Night.scene.json",
        "scenes/Playground.scene.json", "scenes/Level_3.scene.json"};
    auto levels = app::LevelsOfBuild(build);
    std::vector<std::string> keys;
    for (const auto& l : levels)
        keys.push_back(l.key);
    // Boot and Playground yield no level, "Level_10_Night" has the key "10" without its suffix,
    // and the order is the build's, not the numbers'.
    EXPECT_EQ(keys, (std::vector<std::string>{"tutorial", "1", "10", "3"}));
    std::string error;
    // The range 2-10 takes the keys that exist within it, 10 and 3, in build order; the absent
    // ones are no error, and 1 lies outside. Playground is no level, but can be asked for by its
    // scene name.
    auto picked = app::PickLevels(levels, build, "tutorial,2-10,Playground", error);
    ASSERT_TRUE(picked) << error;
    keys.clear();
    for (const auto& l : *picked)
        keys.push_back(l.scene);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"Tutorial", "Level_10_Night", "Level_3", "Playground"}));
}

TEST(LevelRuns, TheTraceTellsTheOutcome) {
    struct Case {
        const char* trace;
        app::RunResult::End end;
        int grabs;
        std::string lastGrab;
    };
    // In the first trace the death after the finish doesn't undo the win, and a won run reports no
    // last grab. The last trace has no event that ends the run, so it counts as a timeout, and its
    // line that isn't JSON is passed over.
    std::vector<Case> cases = {
        {R"({"t":1.0,"event":"grab","name":"Rope"}
{"t":2.5,"event":"pickup","type":0,"value":3,"balance":3}
{"t":9.5,"event":"finish"}
{"t":9.6,"event":"death"})",
         app::RunResult::End::Won, 1, ""},
        {R"({"t":1.0,"event":"grab","name":"Rope"}
{"t":2.0,"event":"grab","name":"Bar"}
{"t":3.0,"event":"death"})",
         app::RunResult::End::Lost, 2, "Bar"},
        {R"({"t":4.0,"event":"reload"})", app::RunResult::End::Fell, 0, ""},
        {R"({"t":1.0,"event":"grab","name":"Rope"}
nutrun: ran 60 frames)",
         app::RunResult::End::Timeout, 1, "Rope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        app::RunResult r = app::ResultFromTrace(c.trace);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.grabs, c.grabs);
        EXPECT_EQ(r.lastGrab, c.lastGrab);
    }
    app::RunResult won = app::ResultFromTrace(cases[0].trace);
    // The time is that of the finish, 9.5, not of the death at 9.6, which isn't counted among the
    // deaths either.
    EXPECT_DOUBLE_EQ(won.time, 9.5);
    EXPECT_EQ(won.nuts, 3);
    EXPECT_EQ(won.deaths, 0);
}

}  // namespace

namespace {

// The soak plays the real flow from a fresh save: the tutorial, then the levels in queue order
// through the next button, with the save read back after each.
TEST(Soak, PlaysLevelsInARowThroughTheFlow) {
    std::ostringstream out, err;
    EXPECT_EQ(app::RunCheckLevels({"--soak", "3"}, out, err), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("soak: 3 levels in"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("0 errors logged"), std::string::npos) << out.str();
    // The leading space keeps a count such as "10 saves read back" from matching.
    EXPECT_EQ(out.str().find(" 0 saves read back"), std::string::npos) << out.str();
    // The effects of the three levels came from the pool's start-up copies.
    std::smatch m;
    // The matches point into the searched string, so it needs a name and must outlive m; a
    // temporary from str() would not compile here.
    const std::string text = out.str();
    ASSERT_TRUE(std::regex_search(
        text, m,
        std::regex(R"(pool (\d+) handed out, (\d+) back, (\d+) made at start, (\d+) on demand)")))
        << text;
    // The pool must have been used and filled at the start, or the zero copies on demand would
    // prove nothing.
    EXPECT_GT(std::stoi(m[1]), 0);
    EXPECT_GT(std::stoi(m[3]), 0);
    EXPECT_EQ(std::stoi(m[4]), 0);
}

}  // namespace
