/*
 * Drives a LevelManager by hand through a save and a build list, then checks the active scene, the
 * place in the queue, the attempt count, the log and the service records. The saved state is put
 * in place before the manager is made, because the manager reads it and picks a scene as it is
 * created. A scene change shows after the next frame, so Frames(1) stands between a request and
 * the look at Active(). The tests change the save object in place and read the manager's changes
 * back through it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "level/LevelButtons.h"
#include "level/LevelManager.h"
#include "level_fixture.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

using level_test::LevelFixture;

namespace {

class LevelManagerTest : public LevelFixture {
  protected:
    // The build list must stand before MakeManager(), because the manager maps level keys to build
    // indices from it. A test that needs another list calls Build() again first.
    void SetUp() override {
        LevelFixture::SetUp();
        Build(level_test::ShippedSceneNames());
    }
    /// A save as the player left it, written before the manager reads it.
    void Saved(bool tutorialCompleted, int index, int view) {
        auto save = GameSaver::Save();
        save->TutorialCompleted = tutorialCompleted;
        save->CurrLevelIndex = index;
        save->CurrLevelView = view;
        // Written to disk first, then the service records are cleared, so a test sees just the
        // calls made from the manager on.
        GameSaver::SaveChanged();
        platform::ServiceRecorder::Clear();
    }
    // Needs a saved index inside the queue: a negative one would turn into a huge size_t and read
    // past the end.
    static std::string Key(const LevelManager& m) {
        return m.LevelsQueue()[static_cast<size_t>(GameSaver::Save()->CurrLevelIndex)];
    }
};

TEST_F(LevelManagerTest, TheQueueHoldsFourRunsOfTheTwentyNineKeys) {
    LevelManager* m = MakeManager();
    const auto& q = m->LevelsQueue();
    ASSERT_EQ(q.size(), 116u);
    // Nine one-digit and twenty two-digit keys make 49 characters a run, 196 for four runs; the
    // 115 one-character separators between 116 keys bring that to 311, with no room for a trailing
    // one.
    EXPECT_EQ(std::string(LevelManager::LEVELS_QUEUE).size(), 311u);
    for (size_t run = 0; run < 4; ++run) {
        std::vector<int> keys;
        for (size_t i = run * 29; i < run * 29 + 29; ++i)
            keys.push_back(std::stoi(q[i]));
        // The first run must come in rising order. The later ones are compared after sorting, so a
        // missing or doubled key is caught while their order stays free.
        if (run == 0) {
            EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        }
        std::sort(keys.begin(), keys.end());
        std::vector<int> expected;
        for (int k = 1; k <= 30; ++k)
            if (k != 13)
                expected.push_back(k);
        EXPECT_EQ(keys, expected) << "run " << run;
    }
    EXPECT_EQ(q[115], "17");
    // Every level scene of the build list is found by the second '_' piece of its name.
    EXPECT_EQ(m->LevelsPair().size(), 29u);
    // Boot is 0 and Tutorial 1, so Level_1 is 2 and Level_7 is 8.
    EXPECT_EQ(m->LevelsPair().at("7"), 8);
}

// The progress of a new save, outside the editor: the tutorial first, then the queue, and
// after its last key the start again with the shown number still growing.
TEST_F(LevelManagerTest, ANewSavePlaysTheTutorialThenTheQueueAndWraps) {
    LevelManager* m = MakeManager();
    auto save = GameSaver::Save();
    EXPECT_EQ(Active(), "Tutorial");
    EXPECT_TRUE(Calls("publisher_analytics").empty());
    EXPECT_NE(SaveFileText().find(R"("CurrLevelIndex":0,"CurrLevelView":1)"), std::string::npos);

    // The built scenes are empty, so the flag is set by hand. The NextLevel() after it stays at
    // index 0 and view 1, as the tutorial holds no place in the queue.
    save->TutorialCompleted = true;  // the finish tile of the tutorial
    struct Step {
        int index, view;
        const char* scene;
    };
    for (const Step& s : {Step{0, 1, "Level_1"}, Step{1, 2, "Level_2"}, Step{2, 3, "Level_3"}}) {
        m->NextLevel();
        Frames(1);
        EXPECT_EQ(save->CurrLevelIndex, s.index);
        EXPECT_EQ(save->CurrLevelView, s.view);
        EXPECT_EQ(Active(), s.scene);
    }
    // 115 is the last index of 116 keys: the next step wraps it to 0 while the view goes from 116
    // to 117.
    save->CurrLevelIndex = 115;
    save->CurrLevelView = 116;
    m->NextLevel();
    Frames(1);
    EXPECT_EQ(save->CurrLevelIndex, 0);
    EXPECT_EQ(save->CurrLevelView, 117);
    EXPECT_EQ(Active(), "Level_1");
    EXPECT_NE(SaveFileText().find(R"("CurrLevelIndex":0,"CurrLevelView":117)"), std::string::npos);
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0);
}

TEST_F(LevelManagerTest, AStartedRunResumesAtTheSavedKeyAndAdvancesOnTheFirstNext) {
    Saved(true, 20, 21);
    LevelManager* m = MakeManager();
    EXPECT_EQ(Active(), "Level_" + Key(*m));
    // In the sorted first run indices 0 to 11 hold keys 1 to 12; from 12 on the missing 13 makes
    // the key the index plus 2, so 20 gives "22".
    EXPECT_EQ(Key(*m), "22");
    m->NextLevel();
    Frames(1);
    EXPECT_EQ(GameSaver::Save()->CurrLevelIndex, 21);
    EXPECT_EQ(GameSaver::Save()->CurrLevelView, 22);
}

TEST_F(LevelManagerTest, ASavedIndexOutsideTheQueueStartsItAgainAndIsSaved) {
    // 116 is the first index past the end, 500 is far past it and -1 lies below the start. The
    // view of 40 must survive the reset of the index.
    for (int index : {116, 500, -1}) {
        SCOPED_TRACE(index);
        GameSaver::ResetStaticState();
        Saved(true, index, 40);
        LevelManager* m = MakeManager();
        EXPECT_EQ(GameSaver::Save()->CurrLevelIndex, 0);
        EXPECT_NE(SaveFileText().find(R"("CurrLevelIndex":0,"CurrLevelView":40)"),
                  std::string::npos);
        EXPECT_EQ(Active(), "Level_1");
        // The manager is kept across loads, so it is destroyed by hand; otherwise the next pass
        // would run beside the old one.
        engine().DestroyImmediate(&m->sceneObject());
    }
}

TEST_F(LevelManagerTest, RestartsCountAttemptsAndOnlyThoseNotAfterALossAreReported) {
    Saved(true, 4, 5);
    LevelManager* m = MakeManager();
    ASSERT_EQ(LevelManager::AttemtsCount(), 1);
    struct Case {
        bool afterLose;
        int attemptsAfter;
        const char* report;  // null: none
    };
    // The report carries the attempt that ended, not the one that begins: with the count at 2, a
    // restart not after a loss reports 2 and leaves 3. The first case still counts, from 1 to 2.
    for (const Case& c : {Case{true, 2, nullptr}, Case{false, 3, R"({"attemptNumber":2,)"},
                          Case{false, 4, R"({"attemptNumber":3,)"}}) {
        platform::ServiceRecorder::Clear();
        m->RestartLevel(c.afterLose);
        Frames(1);
        EXPECT_EQ(LevelManager::AttemtsCount(), c.attemptsAfter);
        EXPECT_EQ(Active(), "Level_5");
        auto calls = Calls("publisher_analytics");
        if (c.report) {
            ASSERT_EQ(calls.size(), 1u);
            // rfind from position 0 can match just at the start, so this is a prefix test.
            EXPECT_EQ(calls[0].rfind(std::string("LevelRestart ") + c.report, 0), 0u) << calls[0];
            EXPECT_NE(calls[0].find(R"("levelNumber":5,"missionName":"Level")"), std::string::npos);
        } else {
            EXPECT_TRUE(calls.empty());
        }
        EXPECT_TRUE(Calls("game_analytics").empty());
    }
    // Restarts leave the place in the queue alone; a win and next count afresh.
    EXPECT_EQ(GameSaver::Save()->CurrLevelIndex, 4);
    EXPECT_EQ(GameSaver::Save()->CurrLevelView, 5);
    m->NextLevel();
    // The count is back at 1 inside NextLevel() itself, before a frame has applied the scene.
    EXPECT_EQ(LevelManager::AttemtsCount(), 1);
}

TEST_F(LevelManagerTest, ALevelKeyWithoutASceneLoadsTheTutorialAndKeepsThePlace) {
    Build({"Boot", "Tutorial", "Level_5"});
    Saved(true, 4, 5);  // key "5"; the next key, "6", has no scene
    LevelManager* m = MakeManager();
    EXPECT_EQ(Active(), "Level_5");
    m->NextLevel();
    Frames(1);
    EXPECT_EQ(Active(), "Tutorial");
    ASSERT_FALSE(platform::Log::Entries().empty());
    EXPECT_EQ(platform::Log::Entries().back().message, "Can't find level 6. Load first level");
    // The index has moved on to 5 although the tutorial is on screen, so the next LoadLevel()
    // looks up key "6" again and logs a second error.
    EXPECT_EQ(GameSaver::Save()->CurrLevelIndex, 5);
    m->LoadLevel();  // the same key is tried again
    Frames(1);
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 2);
}

TEST_F(LevelManagerTest, LevelScenesThatCannotBeToldApartAreSkippedByName) {
    Build({"Boot", "Tutorial", "Level_1", "LevelBonus", "Level_2", "Level_2_old", "Menu_3"});
    LevelManager* m = MakeManager();
    // LevelBonus gets no key but still takes build index 3, so Level_2 is at 4. Level_2_old also
    // has "2" as its second piece, and the first scene keeps the key. Menu_3 gets neither an entry
    // nor an error.
    std::map<std::string, int> expected = {{"1", 2}, {"2", 4}};
    EXPECT_EQ(m->LevelsPair(), expected);
    std::vector<std::string> errors;
    for (const auto& e : platform::Log::Entries())
        if (e.level == platform::LogLevel::Error)
            errors.push_back(e.message);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'LevelBonus' has no '_'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'Level_2_old' repeats the key '2'"), std::string::npos) << errors[1];
}

// A scene's name is its file name without ".scene.json": dots inside it stay in the name.
TEST_F(LevelManagerTest, ADotInASceneFileNameStaysInItsName) {
    Build({"Boot", "Tutorial", "My.Level_5", "Level_6"});
    LevelManager* m = MakeManager();
    // Cut at its first dot the name would be "My", with no key in it; whole, its second '_' piece
    // is "5".
    std::map<std::string, int> expected = {{"5", 2}, {"6", 3}};
    EXPECT_EQ(m->LevelsPair(), expected);
    EXPECT_EQ(engine().BuildIndexOf("My.Level_5"), 2);
}

// The editor-only switch: creation loads when it is 1, a restart counts and loads when it is
// not 0; outside the editor it is not read.
TEST_F(LevelManagerTest, TheEditorSwitchDecidesCreationAndRestartSeparately) {
    struct Case {
        bool editor;
        std::optional<int> stored;
        bool loadsOnCreate, restartCounts;
    };
    // The stored value 2 is where the two checks part: creation leaves the open scene, yet a
    // restart counts and loads. In the editor an unset switch gives the same results as 0.
    for (const Case& c : {Case{false, std::nullopt, true, true}, Case{false, 0, true, true},
                          Case{true, std::nullopt, false, false}, Case{true, 0, false, false},
                          Case{true, 1, true, true}, Case{true, 2, false, true}}) {
        SCOPED_TRACE(::testing::Message() << c.editor << " " << c.stored.value_or(-1));
        // Each row starts from a fresh fixture. The editor flag and the switch go in after SetUp()
        // and before MakeManager(), because creation already depends on them.
        TearDown();
        SetUp();
        platform::App::SetEditor(c.editor);
        if (c.stored)
            platform::Prefs::SetInt(LevelManager::IS_LOAD_ON_START_KEY, *c.stored);
        Saved(true, 2, 3);
        std::string error;
        // Build index 5 is Level_4 while saved index 2 means key "3", so the scene name tells
        // whether the manager loaded or left the open scene alone.
        ASSERT_TRUE(engine().LoadSceneNow(5, error)) << error;  // the scene open in the editor
        LevelManager* m = MakeManager();
        EXPECT_EQ(Active(), c.loadsOnCreate ? "Level_3" : "Level_4");
        m->RestartLevel(true);
        Frames(1);
        EXPECT_EQ(LevelManager::AttemtsCount(), c.restartCounts ? 2 : 1);
        EXPECT_EQ(Active(),
                  c.restartCounts ? "Level_3" : (c.loadsOnCreate ? "Level_3" : "Level_4"));
    }
}

}  // namespace
