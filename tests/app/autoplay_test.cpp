// The automatic player, recorded runs and their replay, played through the program as a user
// runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/autoplay/run_driver.h"
#include "app/autoplay/run_record.h"
#include "app/program.h"
#include "platform/core/app.h"
#include "platform/serialization/json_file.h"
#include "support/temp_dir.h"

namespace {

struct Outcome {
    int code;
    std::string out, err;
};

Outcome Nutrun(const std::vector<std::string>& args, const app::RunHooks& hooks = {}) {
    std::ostringstream out, err;
    int code = app::RunProgram(args, out, err, hooks);
    return {code, out.str(), err.str()};
}

std::vector<std::string> Events(const std::string& trace) {
    std::vector<std::string> events;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (auto j = nlohmann::json::parse(line, nullptr, false); j.is_object())
            events.push_back(j.value("event", ""));
    return events;
}

int Count(const std::vector<std::string>& events, const std::string& name) {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}

class Autoplay : public ::testing::Test {
  protected:
    /// Plays the playground from a fresh save; the trace names the data folder "$DATA".
    Outcome Play(unsigned seed, const std::vector<std::string>& extra = {}) {
        std::string data = (dir.path() / ("data" + std::to_string(runs++))).string();
        std::vector<std::string> args = {
            "--headless", "--scene",    "Playground", "--seconds",
            "16",         "--autoplay", "--seed",     std::to_string(seed),
            "--trace",    "-",          "--data-dir", data};
        args.insert(args.end(), extra.begin(), extra.end());
        Outcome r = Nutrun(args);
        r.out = WithoutFolder(r.out, data);
        return r;
    }
    static std::string WithoutFolder(std::string text, const std::string& folder) {
        for (size_t at = 0; (at = text.find(folder, at)) != std::string::npos;)
            text.replace(at, folder.size(), "$DATA");
        return text;
    }
    testing_support::TempDir dir;
    int runs = 0;
};

TEST_F(Autoplay, RidesEveryHookableOfThePlaygroundToTheFinish) {
    for (unsigned seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        Outcome r = Play(seed);
        ASSERT_EQ(r.code, 0) << r.err;
        auto events = Events(r.out);
        EXPECT_EQ(Count(events, "finish"), 1) << r.out;
        EXPECT_EQ(Count(events, "grab"), 3);
        EXPECT_EQ(Count(events, "death") + Count(events, "reload"), 0);
        // It plays through the pointer alone: every grab follows a press of its own.
        EXPECT_EQ(Count(events, "pointer_down"), 3);
        EXPECT_EQ(Count(events, "pointer_up"), 3);
    }
}

TEST_F(Autoplay, SeedsVaryItsTiming) {
    std::string a = Play(1).out, b = Play(2).out;
    EXPECT_NE(a, b);
    EXPECT_EQ(Play(1).out, a);
}

// A recorded run plays back to the same trace and transforms, and the pinned value says it is
// the same world as when this was written.
TEST_F(Autoplay, ReplayReachesTheRecordedTraceAndHash) {
    std::string record = (dir.path() / "run.rec").string();
    Outcome recorded = Play(2, {"--record", record});
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    std::string error;
    auto rec = app::ReadRunRecord(record, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->seed, 2u);
    EXPECT_EQ(rec->scene, "Playground");
    EXPECT_EQ(rec->frames, 960);
    EXPECT_EQ(rec->presses.size(), 6u);

    Outcome replayed = Nutrun({"--headless", "--replay", record, "--trace", "-"});
    // The replay plays in a folder of its own, named in the trace where the save is written.
    size_t saveAt = replayed.out.find("\"file\":\"") + 8;
    replayed.out = WithoutFolder(
        replayed.out, replayed.out.substr(saveAt, replayed.out.find("/Prog/", saveAt) - saveAt));
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_NE(replayed.out.find("reached the recorded trace and transform hash " +
                                std::to_string(rec->hash)),
              std::string::npos)
        << replayed.out;
    auto withoutSummary = [](const std::string& out) { return out.substr(0, out.find("nutrun:")); };
    EXPECT_EQ(withoutSummary(replayed.out), withoutSummary(recorded.out));

    // A record whose outcome the replay does not reach is a failed check.
    std::string text;
    ASSERT_TRUE(platform::ReadTextFile(record, text));
    // The last digit, so the hash stays a number in range.
    size_t at = text.find('"', text.find("\"hash\":\"") + 8) - 1;
    text[at] = text[at] == '1' ? '2' : '1';
    Outcome differs = Nutrun({"--headless", "--replay", dir.Write("tampered.rec", text).string()});
    EXPECT_EQ(differs.code, 1);
    EXPECT_NE(differs.err.find("differs from the record: same trace"), std::string::npos)
        << differs.err;
}

TEST_F(Autoplay, ReplayStartsFromTheRecordedSaveAndLeavesThePlayersAlone) {
    std::string data = (dir.path() / "mine").string();
    dir.Write("mine/notes.txt", "the player's own file");
    std::string record = (dir.path() / "run.rec").string();
    ASSERT_EQ(Nutrun({"--headless", "--scene", "Playground", "--frames", "30", "--autoplay",
                      "--data-dir", data, "--record", record})
                  .code,
              0);
    std::string error;
    auto rec = app::ReadRunRecord(record, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->saveFiles.at("notes.txt"), "the player's own file");
    dir.Write("mine/notes.txt", "changed since");
    Outcome r = Nutrun({"--headless", "--replay", record, "--data-dir", data});
    EXPECT_EQ(r.code, 0) << r.err;
    std::string text;
    platform::ReadTextFile(dir.path() / "mine/notes.txt", text);
    EXPECT_EQ(text, "changed since");
}

// A scripted run of a level, clicks included, replays to its recorded hash; the pinned value
// says the level plays as it did when this was written, in debug and release builds alike.
TEST_F(Autoplay, ScriptedClicksAndPressesReplay) {
    std::string script = dir.Write("s.txt", "0.5 click Start Button\n2.0 down\n2.5 up\n").string();
    std::string record = (dir.path() / "run.rec").string();
    Outcome recorded =
        Nutrun({"--headless", "--scene", "Level_1", "--seconds", "4", "--input", script, "--record",
                record, "--data-dir", (dir.path() / "d").string()});
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    std::string error;
    auto rec = app::ReadRunRecord(record, error);
    ASSERT_TRUE(rec) << error;
    ASSERT_EQ(rec->presses.size(), 3u);
    EXPECT_EQ(rec->presses[0].click, "Start Button");
    EXPECT_EQ(rec->presses[0].frame, 30);
    EXPECT_EQ(rec->presses[1].frame, 120);
    EXPECT_TRUE(rec->presses[1].down);
    EXPECT_EQ(rec->hash, 15324715407383110383ull) << "pinned hash";
    Outcome replayed = Nutrun({"--headless", "--replay", record});
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_NE(replayed.out.find("transform hash " + std::to_string(rec->hash)), std::string::npos);
}

TEST_F(Autoplay, BadReplayFilesAreRefusedWithOneLine) {
    std::string record = (dir.path() / "run.rec").string();
    ASSERT_EQ(Play(2, {"--record", record}).code, 0);
    std::string text;
    ASSERT_TRUE(platform::ReadTextFile(record, text));
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 4u);
    auto join = [](const std::vector<std::string>& ls) {
        std::string s;
        for (const auto& l : ls)
            s += l + "\n";
        return s;
    };
    auto otherBuild = lines;
    nlohmann::json head = nlohmann::json::parse(lines[0]);
    head["buildList"] = {"scenes/Boot.scene.json", "scenes/Other.scene.json"};
    otherBuild[0] = head.dump();
    // A save file entry must stay inside the replay's own data folder.
    auto escaping = lines;
    nlohmann::json escapingHead = nlohmann::json::parse(lines[0]);
    escapingHead["save"] = {{"../outside.json", "e30="}};
    escaping[0] = escapingHead.dump();
    auto swapped = lines;
    std::swap(swapped[1], swapped[3]);
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    std::vector<Case> cases = {
        {"cut.rec", join({lines.begin(), lines.end() - 1}),
         "has no end line (the file is cut off)"},
        {"cutmid.rec", join({lines.begin(), lines.begin() + 2}) + lines[2].substr(0, 9),
         ":3: not a JSON object"},
        {"other.rec", join(otherBuild), "recorded with another build list"},
        {"order.rec", join(swapped), ":3: press at frame"},
        {"empty.rec", "", "empty file"},
        {"escaping.rec", join(escaping), ":1: bad save file entry '../outside.json'"},
        {"notarun.rec", "{\"format\":\"something\"}\n", ":1: not a recorded nutrun run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.Write(c.name, c.text).string();
        Outcome r = Nutrun({"--headless", "--replay", path});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // The order check names both frames.
    Outcome r = Nutrun({"--headless", "--replay", (dir.path() / "order.rec").string()});
    EXPECT_NE(r.err.find("out of order"), std::string::npos) << r.err;
}

// A run that ends on the pause window: the window puts the time scale back as the engine goes,
// after the trace's stream has gone with the run.
TEST_F(Autoplay, ARunEndingPausedEndsCleanly) {
    std::string script =
        dir.Write("pause.txt", "0.5 click Start Button\n1.0 click Pause Button\n").string();
    Outcome r = Nutrun({"--headless", "--scene", "Level_1", "--seconds", "2", "--input", script,
                        "--trace", "-", "--data-dir", (dir.path() / "d").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"event\":\"time_scale\",\"scale\":0.0"), std::string::npos) << r.out;
}

TEST_F(Autoplay, ReplayClashesWithOtherInput) {
    Outcome r = Nutrun({"--headless", "--replay", "x.rec", "--autoplay"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("cannot be used with --autoplay"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// The shipped levels as a player meets them: the bot presses start and wins the tutorial and
// two fixed levels from fixed seeds.
TEST(AutoplayLevels, WinsTheTutorialAndTwoLevels) {
    testing_support::TempDir dir;
    // Opened alone, a level has no next one: each run stops at its outcome.
    const app::RunHooks stopAtOutcome{.stopAtOutcome = true};
    struct Case {
        const char* scene;
        unsigned seed;
    };
    for (const Case& c : {Case{"Tutorial", 1}, Case{"Level_4", 2}, Case{"Level_21", 2}}) {
        SCOPED_TRACE(c.scene);
        Outcome r = Nutrun(
            {"--headless", "--autoplay", "--scene", c.scene, "--seed", std::to_string(c.seed),
             "--seconds", "60", "--trace", "-", "--data-dir", (dir.path() / c.scene).string()},
            stopAtOutcome);
        ASSERT_EQ(r.code, 0) << r.err;
        auto events = Events(r.out);
        auto win = std::find(events.begin(), events.end(), "win");
        ASSERT_NE(win, events.end()) << r.out;
        EXPECT_EQ(
            std::count(events.begin(), win, "death") + std::count(events.begin(), win, "reload"),
            0);
        EXPECT_GE(std::count(events.begin(), win, "grab"), 2);
        // The start window's button was pressed before anything was grabbed.
        auto start = std::find(events.begin(), events.end(), "window");
        EXPECT_LT(start - events.begin(),
                  std::find(events.begin(), events.end(), "grab") - events.begin());
    }
}

}  // namespace

namespace {

// Opened alone, a level has no next level and no restart: the run ends where the player would
// press on, with a line saying how the level ended, and exits 0 as a plain run does. Besides a
// shipped level it wins, two made ones: a wall tagged as an obstacle that it runs into, and a
// plain wall that holds it up until it gives the level up through the pause window.
TEST(AutoplayLevels, ASceneOpenedAloneEndsAtItsOutcome) {
    testing_support::TempDir dir;
    const auto assets = dir.path() / "assets";
    std::filesystem::copy(platform::App::AssetsPath(), assets,
                          std::filesystem::copy_options::recursive);
    auto read = [&](const std::string& rel) {
        std::string text;
        EXPECT_TRUE(platform::ReadTextFile(assets / rel, text)) << rel;
        return nlohmann::json::parse(text);
    };
    nlohmann::json build = read("build.json");
    for (const char* tag : {"Obstacle", "Untagged"}) {
        nlohmann::json tile = read("prefabs/tiles/Run.tile.prefab.json");
        tile["objects"].push_back(
            {{"id", "wall"},
             {"name", "Wall"},
             {"tag", tag},
             {"parent", "root"},
             {"layer", 8},
             {"position", {0, 2, 5}},
             {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {8, 4, 1}}}}}}}});
        dir.Write("assets/prefabs/tiles/" + std::string(tag) + "Wall.tile.prefab.json",
                  tile.dump());
        nlohmann::json scene = read("scenes/Level_1.scene.json");
        for (auto& o : scene["objects"])
            if (o.contains("components"))
                for (auto& c : o["components"])
                    if (c["type"] == "TilesManager")
                        c["fields"]["startTiles"] = {
                            "prefabs/tiles/Start.tile.prefab.json",
                            "prefabs/tiles/Run.tile.prefab.json",
                            "prefabs/tiles/" + std::string(tag) + "Wall.tile.prefab.json",
                            "prefabs/tiles/Finish.tile.prefab.json"};
        dir.Write("assets/scenes/" + std::string(tag) + "Wall.scene.json", scene.dump());
        build["scenes"].push_back("scenes/" + std::string(tag) + "Wall.scene.json");
    }
    dir.Write("assets/build.json", build.dump());

    struct Case {
        const char* scene;
        const char* ending;   // as the closing line says it
        const char* outcome;  // the trace's last outcome event, "" for none
    };
    for (const Case& c :
         {Case{"Level_4", "won at ", "win"}, Case{"ObstacleWall", "lost at ", "lose"},
          Case{"UntaggedWall", "given up", ""}}) {
        SCOPED_TRACE(c.scene);
        Outcome r = Nutrun({"--headless", "--autoplay", "--scene", c.scene, "--seed", "2",
                            "--seconds", "90", "--trace", "-", "--assets", assets.string(),
                            "--data-dir", (dir.path() / c.scene).string()});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(" 0 errors logged\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("nutrun: the automatic player stopped at the level's end (" +
                             std::string(c.ending)),
                  std::string::npos)
            << r.out;
        // It ends soon after the outcome, not when its time is out.
        std::string outcome;
        double outcomeAt = 0, last = 0;
        int pressesOnTheLastWindow = 0;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);)
            if (auto j = nlohmann::json::parse(line, nullptr, false); j.is_object()) {
                last = j.value("t", 0.0);
                if (j["event"] == "win" || j["event"] == "lose") {
                    outcome = j["event"];
                    outcomeAt = last;
                }
                if (j["event"] == "window")
                    pressesOnTheLastWindow = 0;
                pressesOnTheLastWindow += j["event"] == "pointer_down";
            }
        EXPECT_EQ(outcome, c.outcome);
        if (!outcome.empty()) {
            EXPECT_LT(last - outcomeAt, 3.0) << r.out;
        }
        EXPECT_LT(last, 60.0);
        // The win, lose or pause window it stopped on was not pressed.
        EXPECT_EQ(pressesOnTheLastWindow, 0) << r.out;
    }
}

}  // namespace

namespace {

/// Has the player watch the finish for a while, as window runs do.
class FinishWatcher : public app::RunWatcher {
  public:
    explicit FinishWatcher(float seconds) : seconds_(seconds) {}
    void SetPlayer(app::AutoPlayer* player) override {
        if (player)
            player->WatchFinishFor(seconds_);
    }
    void OnTraceLine(const std::string& event, const std::string& line) override {
        if (event == "win")
            winAt = nlohmann::json::parse(line).value("t", 0.0);
        if (event == "level_loaded" && winAt > 0 && nextAt < 0)
            nextAt = nlohmann::json::parse(line).value("t", 0.0);
    }
    void BeforeFrame(platform::Engine&, int64_t) override {}
    bool Done() const override { return nextAt >= 0; }

    double winAt = -1, nextAt = -1;

  private:
    float seconds_;
};

// Someone watching a window sees the finish dance before the player presses Next; the wait
// changes nothing else of the run (the same win at the same time).
TEST(AutoplayLevels, ThePlayerWatchesTheFinishBeforeNextWhenAsked) {
    testing_support::TempDir dir;
    double winAt[2] = {}, wait[2] = {};
    for (int watched = 0; watched < 2; ++watched) {
        SCOPED_TRACE(watched);
        FinishWatcher watcher(watched ? 4.0f : 0.0f);
        // From the boot scene, so Next loads the next level.
        Outcome r = Nutrun({"--headless", "--autoplay", "--seed", "1", "--seconds", "40", "--trace",
                            "-", "--data-dir", (dir.path() / std::to_string(watched)).string()},
                           {.watcher = &watcher});
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_GT(watcher.winAt, 0) << r.out;
        ASSERT_GT(watcher.nextAt, 0) << r.out;
        winAt[watched] = watcher.winAt;
        wait[watched] = watcher.nextAt - watcher.winAt;
    }
    EXPECT_EQ(winAt[0], winAt[1]);
    EXPECT_LT(wait[0], 1.5);
    EXPECT_GE(wait[1], 4.0);
    EXPECT_LT(wait[1], 5.5);
}

}  // namespace
