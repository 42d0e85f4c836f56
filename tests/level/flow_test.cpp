// The shipped game played headless from a new save, by script, through the program's own
// command line: boot, tutorial, next, a level, pause and restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/program.h"
#include "level/CameraController.h"
#include "level/LevelManager.h"
#include "level/TilesManager.h"
#include "platform/core/log.h"
#include "platform/di/container.h"
#include "platform/serialization/json_file.h"
#include "player/PlayerMovement.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

// Plays the shipped game through RunProgram with a timed input script, then compares the JSON
// trace and the analytics log with exact expected sequences. A second test works on the engine
// directly and restarts a level to see which managers are replaced and which one stays. Both logs
// pass through the same line reader before being reduced to short strings, so a failure shows the
// whole order of events.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    // Lines that don't start with a brace are skipped, so plain text may share the stream with the
    // trace. A broken JSON line throws from parse and fails the test.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{')
            out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(FlowTest, ANewSavePlaysTheTutorialThenLevelOneAndARestartIsCountedAndReported) {
    testing_support::TempDir dir;
    // Each line is a time in seconds and an action. The pointer is held from 1.9 to 3.1 and from
    // 6.95 to 8.15 to get through the tutorial, so a change to the run's speed or the track may
    // need new times. The later clicks depend on the win window and the next level being up by
    // then.
    auto script = dir.Write("win.txt",
                            "0.5 click Start Button\n1.9 down\n3.1 up\n6.95 down\n8.15 up\n"
                            "12.4 click Next Button\n13.1 click Start Button\n"
                            "13.5 click Pause Button\n14.1 click Restart Button\n");
    std::string log = (dir.path() / "analytics.jsonl").string();
    std::ostringstream out, err;
    // The data directory lies in the new temporary one, which is what makes the save new. The run
    // lasts 0.8 s beyond the restart click at 14.1, long enough for the level to load again and
    // show its start window.
    int code = app::RunProgram(
        {"--headless", "--seconds", "14.9", "--input", script.string(), "--trace", "-",
         "--analytics-log", log, "--data-dir", (dir.path() / "data").string(), "--development"},
        out, err);
    ASSERT_EQ(code, 0) << err.str();
    std::vector<std::string> flow;
    for (const auto& e : JsonLines(out.str())) {
        std::string ev = e["event"];
        // Dumping keeps the JSON form, so the tutorial's missing key reads null and a queue key
        // keeps its quotes. That tells the two apart, as both show level 1.
        if (ev == "level_loaded")
            flow.push_back(ev + " " + e["key"].dump() + " " + e["level"].dump() + " " +
                           e["attempt"].dump());
        else if (ev == "win" || ev == "lose" || ev == "finish" || ev == "reload")
            flow.push_back(ev);
        else if (ev == "window")
            flow.push_back("window " + e["id"].get<std::string>());
    }
    std::vector<std::string> expected = {"level_loaded null 1 1",
                                         "window Start",
                                         "window Game",
                                         "win",
                                         "finish",
                                         "window Win",
                                         "level_loaded \"1\" 1 1",
                                         "window Start",
                                         "window Game",
                                         "window Pause",
                                         "level_loaded \"1\" 1 2",
                                         "window Start"};
    EXPECT_EQ(flow, expected) << out.str();

    std::string text;
    ASSERT_TRUE(platform::ReadTextFile(log, text));
    std::vector<std::string> analytics;
    for (const auto& c : JsonLines(text)) {
        // Calls to other services in the log are left out, so they can't disturb the expected
        // order.
        if (c["service"] != "publisher_analytics" && c["service"] != "game_analytics")
            continue;
        std::string line = c["method"].get<std::string>();
        // Optional arguments extend the method name: a start becomes "LevelStart level 1 attempt
        // 1", a progression event gains its environment and stage, and a call with neither stays a
        // bare name.
        if (c["args"].contains("attemptNumber"))
            line += " level " + c["args"]["levelNumber"].dump() + " attempt " +
                    c["args"]["attemptNumber"].dump();
        if (c["args"].contains("stage"))
            line += " " + c["args"]["environment"].get<std::string>() + " " +
                    c["args"]["stage"].get<std::string>();
        analytics.push_back(line);
    }
    // No start or completion for the tutorial; level 1 starts, is restarted from the pause
    // window with the count before the restart, and starts again as attempt 2.
    std::vector<std::string> reports = {"Initialize",
                                        "GameStarted",
                                        "LevelStart level 1 attempt 1",
                                        "NewProgressionEvent Level_Start Level_1",
                                        "LevelRestart level 1 attempt 1",
                                        "LevelStart level 1 attempt 2",
                                        "NewProgressionEvent Level_Start Level_1"};
    EXPECT_EQ(analytics, reports) << text;
}

}  // namespace

namespace {

// Each load of a level scene binds that scene's own managers; every container reaches the one
// level manager of the run.
class CompositionTest : public testing_support::EngineFixture {};

TEST_F(CompositionTest, ALevelLoadedTwiceGetsNewSceneBindingsAndTheSameLevelManager) {
    std::string error;
    ASSERT_TRUE(engine().LoadBuildList(error)) << error;
    // Only scene 0 is loaded by hand; the game itself has moved on to the tutorial by the end of
    // the next frame.
    ASSERT_TRUE(engine().LoadSceneNow(0, error)) << error;
    Frames(1);
    ASSERT_EQ(engine().activeScene().name, "Tutorial");
    auto* manager = engine().FindObjectOfType<LevelManager>();
    ASSERT_TRUE(manager);
    // Refs empty themselves when their objects are destroyed, so the first load's managers can
    // still be asked about after the restart.
    std::vector<platform::Ref<CameraController>> cameras;
    std::vector<platform::Ref<TilesManager>> tiles;
    for (int load = 0; load < 2; ++load) {
        // Fetched anew on each pass, because the restart in between replaces the scene and its
        // bindings.
        auto& container = platform::DiSystem::SceneContainer();
        EXPECT_EQ(container.TryResolve<LevelManager>(), manager);
        // Comparing with the object found in the engine shows that the binding leads to the
        // current scene's controller and not to one left from the load before.
        EXPECT_EQ(container.TryResolve<CameraController>(),
                  engine().FindObjectOfType<CameraController>());
        cameras.emplace_back(container.TryResolve<CameraController>());
        tiles.emplace_back(container.TryResolve<TilesManager>());
        EXPECT_TRUE(cameras.back() && tiles.back());
        EXPECT_NE(container.TryResolve<PlayerMovement>(), nullptr);
        // Restarts only after the first pass, so the second pass examines the second load and
        // nothing is reloaded behind it.
        if (load == 0) {
            manager->RestartLevel(true);
            Frames(1);
        }
    }
    // The first load's managers went with their scene; the last load's are live.
    EXPECT_FALSE(cameras[0] || tiles[0]);
    EXPECT_TRUE(cameras[1] && tiles[1]);
    // One manager in total shows that the reload added no second one beside the survivor.
    EXPECT_EQ(engine().FindObjectsOfType<LevelManager>().size(), 1u);
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0);
}

}  // namespace
