// The window sweep and the human-like player on small levels of a build of their own, made from
// the shipped tiles: one rope over a gap, the same behind one more run tile, and the same rope
// with a lift bar moved where a long throw lands past it in front of its obstacle (a trap).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/autoplay/check_levels.h"
#include "app/autoplay/run_driver.h"
#include "app/autoplay/window_sweep.h"
#include "app/program.h"
#include "platform/core/app.h"
#include "platform/serialization/json_file.h"
#include "support/temp_dir.h"

namespace {

class WindowSweep : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy(platform::App::AssetsPath(), dir.path() / "assets",
                              std::filesystem::copy_options::recursive);
        // The lift bar hung over the landing before its tile, its obstacle close behind it: a
        // hamster thrown far lands beyond the bar, on its feet, with nothing left to take over
        // the obstacle.
        nlohmann::json trap = Read("prefabs/tiles/Lift.tile.prefab.json");
        // The bar and the waypoints of its path move 20 back, the obstacle 16.
        for (auto& o : trap["objects"]) {
            const std::string id = o.value("id", "");
            if (id == "lift" || id.rfind("lift_path", 0) == 0)
                o["position"][2] = o["position"][2].get<double>() - 20.0;
            if (id == "obstacle")
                o["position"][2] = o["position"][2].get<double>() - 16.0;
        }
        dir.Write("assets/prefabs/tiles/Trap.tile.prefab.json", trap.dump());
        // The rope's gap with no rope: no one crosses it.
        nlohmann::json gap = Read("prefabs/tiles/Rope.tile.prefab.json");
        auto& objects = gap["objects"];
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [](const nlohmann::json& o) {
                                         return o.value("id", "").rfind("rope", 0) == 0;
                                     }),
                      objects.end());
        dir.Write("assets/prefabs/tiles/Gap.tile.prefab.json", gap.dump());
        // A wall across the lane: the hamster runs into it and gets nowhere.
        nlohmann::json wall = Read("prefabs/tiles/Run.tile.prefab.json");
        wall["objects"].push_back(
            {{"id", "wall"},
             {"name", "Wall"},
             {"parent", "root"},
             {"layer", 8},
             {"position", {0, 2, 5}},
             {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {8, 4, 1}}}}}}}});
        dir.Write("assets/prefabs/tiles/Wall.tile.prefab.json", wall.dump());
        Level("Level_1", {"Start", "Run", "Rope", "Run", "Finish"});
        Level("Level_2", {"Start", "Run", "Run", "Rope", "Run", "Finish"});
        Level("Level_3", {"Start", "Run", "Rope", "Trap", "Run", "Finish"});
        Level("Level_4", {"Start", "Run", "Gap", "Run", "Finish"});
        Level("Level_5", {"Start", "Run", "Wall", "Run", "Finish"});
        dir.Write("assets/build.json",
                  R"({"scenes": ["scenes/Boot.scene.json", "scenes/Level_1.scene.json",
                                 "scenes/Level_2.scene.json", "scenes/Level_3.scene.json",
                                 "scenes/Level_4.scene.json", "scenes/Level_5.scene.json"]})");
        ::setenv("NUTRUN_ASSETS", (dir.path() / "assets").c_str(), 1);
    }
    void TearDown() override { ::unsetenv("NUTRUN_ASSETS"); }

    nlohmann::json Read(const std::string& rel) {
        std::string text;
        EXPECT_TRUE(platform::ReadTextFile(dir.path() / "assets" / rel, text)) << rel;
        return nlohmann::json::parse(text);
    }
    /// A level scene like the shipped ones, laying these tiles.
    void Level(const std::string& name, const std::vector<std::string>& tiles) {
        nlohmann::json scene = Read("scenes/Level_1.scene.json");
        nlohmann::json paths = nlohmann::json::array();
        for (const std::string& t : tiles)
            paths.push_back("prefabs/tiles/" + t + ".tile.prefab.json");
        for (auto& o : scene["objects"])
            if (o.contains("components"))
                for (auto& c : o["components"])
                    if (c["type"] == "TilesManager")
                        c["fields"]["startTiles"] = paths;
        dir.Write("assets/scenes/" + name + ".scene.json", scene.dump());
    }
    int Check(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        int code = app::RunCheckLevels(args, o, e);
        out = o.str();
        err = e.str();
        return code;
    }
    nlohmann::json Report() {
        std::string text;
        EXPECT_TRUE(platform::ReadTextFile(json, text));
        return nlohmann::json::parse(text);
    }
    testing_support::TempDir dir;
    std::string json = (dir.path() / "report.json").string();
    std::string out, err;
};

// The press window runs from the start to the last press that still takes the rope: one more
// run tile before the rope makes it longer by just the time that tile takes to run. The release
// window is the rope's and its gap's, wherever they lie.
TEST_F(WindowSweep, TheWindowsFollowTheTrack) {
    ASSERT_EQ(
        Check({"--levels", "1,2", "--seeds", "1", "--jobs", "2", "--windows", "--json", json}), 0)
        << out << err;
    auto report = Report();
    const auto& near = report["levels"][0]["windows"]["hookables"];
    const auto& far = report["levels"][1]["windows"]["hookables"];
    ASSERT_EQ(near.size(), 1u) << report.dump();
    ASSERT_EQ(far.size(), 1u) << report.dump();
    EXPECT_EQ(near[0]["name"], "Rope");
    double runTile = far[0]["grabAt"].get<double>() - near[0]["grabAt"].get<double>();
    EXPECT_GT(runTile, 0.3);
    EXPECT_NEAR(far[0]["pressWindow"].get<double>() - near[0]["pressWindow"].get<double>(), runTile,
                2.0 / 60);
    EXPECT_GT(near[0]["pressWindow"].get<double>(), 1.0);
    EXPECT_NEAR(far[0]["releaseWindow"].get<double>(), near[0]["releaseWindow"].get<double>(), 0.1);
    EXPECT_GT(near[0]["releaseWindow"].get<double>(), 0.45);
    EXPECT_LT(near[0]["releaseWindow"].get<double>(), 4.0);
    EXPECT_EQ(report["summary"]["deadEnds"].size(), 0u);
    EXPECT_NE(out.find("swept 2 hookables of 2 levels"), std::string::npos) << out;
}

// However many tries run side by side, the sweep tries the same timings and reports the same
// windows and dead ends as one that makes one try at a time.
TEST_F(WindowSweep, TheWindowsAreTheSameOnAnyNumberOfJobs) {
    std::vector<nlohmann::json> windows;
    for (const char* jobs : {"1", "3"}) {
        EXPECT_EQ(
            Check({"--levels", "3", "--seeds", "1", "--jobs", jobs, "--windows", "--json", json}),
            1)
            << out << err;
        const nlohmann::json report = Report();
        nlohmann::json w = nlohmann::json::array();
        for (const auto& level : report["levels"])
            w.push_back(level["windows"]);
        windows.push_back(w);
    }
    EXPECT_EQ(windows[0], windows[1]);
    EXPECT_GE(windows[0][0].value("deadEnds", 0), 1) << windows[0].dump();
}

TEST_F(WindowSweep, ALandingWithNoWayOnIsADeadEnd) {
    EXPECT_EQ(Check({"--levels", "3", "--seeds", "1", "--jobs", "2", "--windows", "--json", json}),
              1)
        << out << err;
    EXPECT_NE(out.find("dead end on level 3: Rope at"), std::string::npos) << out;
    auto report = Report();
    EXPECT_GE(report["levels"][0]["windows"]["deadEnds"].get<int>(), 1);
    // Found by the sweep's own throws, whatever the automatic player's own run made of the
    // trap: its tumbling throw lands near the bar's end, on one side of it or the other.
    EXPECT_EQ(report["levels"][0]["runs"], 1);
}

// An escape press that cannot be made proves nothing: the landing it was to leave from is a
// sweep error that fails the check, not a dead end.
TEST_F(WindowSweep, AnEscapePressThatFailsIsAnErrorNotADeadEnd) {
    app::SetEscapePressHook([] { ::_exit(3); });
    const int code =
        Check({"--levels", "1", "--seeds", "1", "--jobs", "2", "--windows", "--json", json});
    app::SetEscapePressHook(nullptr);
    EXPECT_EQ(code, 1) << out << err;
    const auto report = Report();
    const auto& rope = report["levels"][0]["windows"]["hookables"][0];
    EXPECT_EQ(rope.value("error", ""), "a try gave no result") << rope.dump();
    EXPECT_EQ(rope["deadEnds"].size(), 0u) << rope.dump();
    EXPECT_EQ(report["summary"]["sweepErrors"].size(), 1u) << report["summary"].dump();
}

// A hamster that gets nowhere makes the player give the level up through the pause window: the
// run ends there as stuck, neither an error nor a run that lasts until its time is out.
TEST_F(WindowSweep, ARunThePlayerGivesUpIsStuck) {
    EXPECT_EQ(Check({"--levels", "5", "--seeds", "1", "--json", json}), 1) << out << err;
    const auto run = Report()["levels"][0]["results"][0];
    EXPECT_EQ(run["end"], "stuck") << run.dump();
    EXPECT_FALSE(run.contains("error")) << run.dump();
    EXPECT_LT(run["time"].get<double>(), 20.0) << run.dump();
}

/// Seconds from each grab to the release that follows it, over a run's trace.
std::vector<double> Holds(const std::string& trace) {
    std::vector<double> holds;
    double grab = -1;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object())
            continue;
        if (j.value("event", "") == "grab")
            grab = j.value("t", 0.0);
        if (j.value("event", "") == "pointer_up" && grab >= 0) {
            holds.push_back(j.value("t", 0.0) - grab);
            grab = -1;
        }
    }
    return holds;
}

// The human-like player sees the moment the sure player lets go at, and lets go a reaction
// time later; on a rope with a wide window it still wins.
TEST_F(WindowSweep, TheHumanLikePlayerLetsGoAReactionTimeLate) {
    const app::RunHooks stopAtOutcome{.stopAtOutcome = true};
    double lag = 0;
    int seeds = 6;
    for (int seed = 1; seed <= seeds; ++seed) {
        std::vector<std::vector<double>> holds;
        for (bool human : {false, true}) {
            std::vector<std::string> args = {
                "--headless",
                "--autoplay",
                "--scene",
                "Level_1",
                "--seed",
                std::to_string(seed),
                "--seconds",
                "20",
                "--trace",
                "-",
                "--data-dir",
                (dir.path() / ("d" + std::to_string(seed) + (human ? "h" : "s"))).string()};
            if (human)
                args.push_back("--human");
            std::ostringstream o, e;
            ASSERT_EQ(app::RunProgram(args, o, e, stopAtOutcome), 0) << e.str();
            EXPECT_NE(o.str().find("\"event\":\"win\""), std::string::npos) << seed << human;
            holds.push_back(Holds(o.str()));
            ASSERT_EQ(holds.back().size(), 1u) << o.str();
        }
        lag += holds[1][0] - holds[0][0];
    }
    EXPECT_NEAR(lag / seeds, 0.28, 0.12);
    std::ostringstream o, e;
    EXPECT_EQ(app::RunProgram({"--headless", "--human"}, o, e), 2);
    EXPECT_NE(e.str().find("--human is a way for --autoplay to play"), std::string::npos)
        << e.str();
}

// With --human each level is held to its band: level 1 asks for 85% of the runs.
TEST_F(WindowSweep, ALevelBelowItsBandFailsTheHumanCheck) {
    EXPECT_EQ(Check({"--levels", "1,4", "--seeds", "2", "--jobs", "2", "--human", "--json", json}),
              1)
        << out << err;
    auto report = Report();
    EXPECT_EQ(report["player"], "human");
    EXPECT_DOUBLE_EQ(report["levels"][0]["band"].get<double>(), 0.85);
    EXPECT_EQ(report["levels"][0]["won"], 2);
    EXPECT_EQ(report["summary"]["belowBand"], nlohmann::json::array({"4"})) << out;
    EXPECT_NE(out.find("level 4 is won by the human-like player less often than its band asks"),
              std::string::npos)
        << out;
    // Won by both seeds, level 1 passes; without --human no band is asked.
    EXPECT_EQ(Check({"--levels", "1", "--seeds", "2", "--jobs", "2", "--human"}), 0) << out;
}

}  // namespace
