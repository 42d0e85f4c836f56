/*
 * Builds small scenes as JSON, settles a win or a loss in them and checks what follows: events,
 * analytics order, the save file, cameras, effects and the finish character's path. Most tests set
 * the save first, load the scene, run one frame so that its components are started, then call the
 * listener or a trigger directly instead of playing. Times are counted in frames, 15 of them
 * making 0.25 s. The outcome events are static, so a test that subscribes must unsubscribe before
 * the locals its callback refers to are gone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "hookables/BaseHoockableObject.h"
#include "level/CameraController.h"
#include "level/GameOverListener.h"
#include "level/HamsterController.h"
#include "level/ObstacleEventSender.h"
#include "level/TileTrigger.h"
#include "level/WinnableTile.h"
#include "level_fixture.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/collider.h"

using level_test::LevelFixture;
using platform::Vec3;

namespace {

// Sets the save and loads one scene per test; a test with several cases calls TearDown() and
// SetUp() between them to start from a fresh engine and save.
class OutcomeTest : public LevelFixture {
  protected:
    // To be called before Load(): the start report is sent early in the level and depends on the
    // tutorial flag, and the records are cleared here so that a test counts from the load on.
    void Saved(bool tutorialCompleted, int view) {
        GameSaver::Save()->TutorialCompleted = tutorialCompleted;
        GameSaver::Save()->CurrLevelView = view;
        GameSaver::SaveChanged();
        platform::ServiceRecorder::Clear();
    }
    /// Loads `objects` as the level scene "Test" at build index 1.
    void Load(const nlohmann::json& objects) {
        // Build() writes the Boot file and sets a list of one; the list is then replaced, so that
        // Test follows Boot at index 1.
        Build({"Boot"});
        dir.Write("scenes/Test.scene.json", nlohmann::json{{"objects", objects}}.dump());
        engine().SetBuildList({"scenes/Boot.scene.json", "scenes/Test.scene.json"});
        std::string error;
        // A failed ASSERT leaves this helper but not the calling test, which goes on without its
        // scene.
        ASSERT_TRUE(engine().LoadSceneNow(1, error)) << error;
    }
    template <class T>
    T* Find() {
        return engine().FindObjectOfType<T>(true);
    }
    /// Active or not.
    platform::SceneObject* Object(const std::string& name) {
        // Gives the first live object of that name. The IsAlive() test matters after a reload,
        // when the old object of the same name must not be taken for the new one. The callers
        // mostly use the result unchecked, so a misspelt name ends in a null dereference.
        for (auto* o : engine().AllObjects())
            if (o->name() == name && o->IsAlive())
                return o;
        return nullptr;
    }
};

// The first outcome settles the level: its window, its event, then its reports; the obstacle
// reporter listens to the loss, so its event reaches analytics before the failure.
TEST_F(OutcomeTest, TheFirstOutcomeIsSettledListenersFirstThenReported) {
    struct Case {
        bool tutorialCompleted;
        bool loseFirst;
        std::vector<std::string> reports;  // after the start report, if any
    };
    // The order in which a loss reaches the records: the obstacle's custom event, sent from the
    // loss event, then the failure and the progression event.
    const std::vector<std::string> lost = {"NewCustomEvent Level_7=Rope;", "LevelFail",
                                           "NewProgressionEvent"};
    // With the tutorial not completed a loss is still reported in full, but there is no start
    // report, and a win reports nothing.
    for (const Case& c :
         {Case{true, true, lost}, Case{false, true, lost},
          Case{true, false, {"LevelComplete", "NewProgressionEvent"}}, Case{false, false, {}}}) {
        SCOPED_TRACE(::testing::Message() << c.tutorialCompleted << c.loseFirst);
        TearDown();
        SetUp();
        Saved(c.tutorialCompleted, 7);
        Load({{{"name", "Game Over"},
               {"components",
                {{{"type", "GameOverListener"}}, {{"type", "ObstacleEventSender"}}}}}});
        std::vector<std::string> events;
        // Both callbacks refer to the loop's own `events`, which is why the pass ends by
        // unsubscribing this owner.
        GameOverListener::onLose.SubscribeOwned(this, [&] { events.push_back("lose"); });
        GameOverListener::onWin.SubscribeOwned(this, [&] { events.push_back("win"); });
        Frames(1);
        std::vector<std::string> expected;
        if (c.tutorialCompleted)
            expected = {"LevelStart", "NewProgressionEvent"};
        EXPECT_EQ(AnalyticsOrder(), expected);
        // Two grabs in a row: the loss must name the last one, so the expected value is
        // "Level_7=Rope;" and not the Lift Bar.
        BaseHoockableObject::onGrab.Invoke("Lift Bar");
        BaseHoockableObject::onGrab.Invoke("Rope");

        auto* g = Find<GameOverListener>();
        // Three outcomes are asked for, and the later two must change nothing: after a win come
        // two losses, after a loss a win and another loss. One entry in `events` shows that the
        // first call settled it.
        c.loseFirst ? g->LoseGame() : g->WinGame();
        c.loseFirst ? g->WinGame() : g->LoseGame();
        g->LoseGame();
        EXPECT_EQ(events, std::vector<std::string>{c.loseFirst ? "lose" : "win"});
        // The case's reports are added to the start reports and the whole order is compared again,
        // so a report from the ignored calls would show up as an extra entry.
        expected.insert(expected.end(), c.reports.begin(), c.reports.end());
        EXPECT_EQ(AnalyticsOrder(), expected);
        auto progression = Calls("game_analytics");
        // The guard is needed for a win in the tutorial, which leaves no game_analytics call;
        // back() on an empty vector is undefined.
        if (!c.reports.empty()) {
            EXPECT_EQ(
                progression.back(),
                c.loseFirst
                    ? R"(NewProgressionEvent {"environment":"Level_Failed","stage":"Level_7","status":1})"
                    : R"(NewProgressionEvent {"environment":"Level_Completed","stage":"Level_7","status":2})");
        }
        GameOverListener::onLose.UnsubscribeOwner(this);
        GameOverListener::onWin.UnsubscribeOwner(this);
    }
}

TEST_F(OutcomeTest, ALossBeforeAnyGrabNamesNothing) {
    Saved(false, 1);
    Load({{{"name", "Game Over"},
           {"components", {{{"type", "GameOverListener"}}, {{"type", "ObstacleEventSender"}}}}}});
    Frames(1);
    Find<GameOverListener>()->LoseGame();
    // front() is the custom event because the obstacle is reported ahead of the progression event;
    // the ASSERT keeps it from running on an empty list.
    ASSERT_FALSE(Calls("game_analytics").empty());
    EXPECT_EQ(Calls("game_analytics").front(),
              R"(NewCustomEvent {"name":"FailedObstacle","value":"Level_1=Nothing;"})");
}

// A result window left empty goes to the window manager, which names it; without a window
// manager (the playground) the outcome settles with no error. Either way the loss counts.
TEST_F(OutcomeTest, AnEmptyResultWindowIsReportedByTheWindowManager) {
    for (bool withManager : {true, false}) {
        SCOPED_TRACE(withManager);
        TearDown();
        SetUp();
        Saved(false, 1);
        dir.Write("prefabs/Windows.prefab.json",
                  R"({"objects": [{"name": "Windows", "components": [
                      {"type": "WindowsController"}]}]})");
        nlohmann::json objects = {
            {{"name", "Game Over"}, {"components", {{{"type", "GameOverListener"}}}}}};
        // The installer is the one difference between the passes: it names the prefab written
        // above, which holds the window manager.
        if (withManager)
            objects.push_back({{"name", "Installers"},
                               {"components",
                                {{{"type", "WindowsControllerInstaller"},
                                  {"fields", {{"controller", "prefabs/Windows.prefab.json"}}}}}}});
        Load(objects);
        Frames(1);
        // Drops what was logged while loading, so the count below covers the loss alone.
        platform::Log::Clear();
        int losses = 0;
        GameOverListener::onLose.SubscribeOwned(this, [&] { ++losses; });
        Find<GameOverListener>()->LoseGame();
        // Done before the ASSERT below, which can leave the test early and would otherwise leave a
        // callback pointing at a dead `losses`.
        GameOverListener::onLose.UnsubscribeOwner(this);
        EXPECT_EQ(losses, 1);
        EXPECT_TRUE(Find<GameOverListener>()->IsGameOver());
        ASSERT_EQ(platform::Log::Count(platform::LogLevel::Error), withManager ? 1 : 0);
        if (withManager) {
            EXPECT_NE(platform::Log::Entries().back().message.find("SetWindow without WindowData"),
                      std::string::npos);
        }
    }
}

// A scene with a listener, a finish tile with its camera and three effects, a target at (4, 2, 50)
// and a character at (1, 0, 3). The tile refers to the others by id. Without the target the tile
// is still there, but its hamsterTarget is left unset. The start and the target differ on each
// axis, so a test can tell from a position which of the two the character stands at.
nlohmann::json FinishObjects(bool withTarget) {
    nlohmann::json winnable = {
        {"cam", "finishCam"}, {"delay", 0.25}, {"effects", {"e0", "e1", "e2"}}};
    if (withTarget)
        winnable["hamsterTarget"] = "target";
    nlohmann::json objects = {
        {{"name", "Game Over"}, {"components", {{{"type", "GameOverListener"}}}}},
        {{"id", "finish"},
         {"name", "Finish"},
         {"components",
          {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}},
           {{"type", "WinnableTile"}, {"fields", winnable}}}}},
        {{"id", "target"}, {"name", "Target"}, {"position", {4, 2, 50}}},
        {{"id", "finishCam"},
         {"name", "Finish Camera"},
         {"components", {{{"type", "VirtualCamera"}}}}},
        {{"name", "Character"},
         {"position", {1, 0, 3}},
         {"components",
          {{{"type", "Animator"}, {"fields", {{"builtinController", "Hamster"}}}},
           {{"type", "HamsterController"}}}}},
    };
    for (int i = 0; i < 3; ++i)
        objects.push_back(
            {{"id", "e" + std::to_string(i)},
             {"name", "Effect " + std::to_string(i)},
             {"components", {{{"type", "ParticleEffect"}, {"fields", {{"lifetime", 2}}}}}}});
    return objects;
}

// The finish: its camera comes on, the tutorial is marked done and saved at once, the effects
// play 0.25 s apart; the finish character sinks to -1000 in 1 s and rises onto the target from
// just under it.
TEST_F(OutcomeTest, TheFinishSavesPlaysItsEffectsInTurnAndMovesTheCharacter) {
    Saved(false, 1);
    Load(FinishObjects(true));
    Frames(1);
    // The scene file does not mark the camera inactive, so it has been switched off by the end of
    // the first frame and waits for the finish.
    EXPECT_FALSE(Object("Finish Camera")->activeSelf());
    auto* g = Find<GameOverListener>();
    // The win comes before the tile's Trigger(), so it is settled while the saved tutorial flag is
    // still false. That is why no analytics call is expected further down.
    g->WinGame();
    Find<WinnableTile>()->Trigger();
    EXPECT_TRUE(Object("Finish Camera")->activeSelf());
    EXPECT_TRUE(GameSaver::Save()->TutorialCompleted);
    // Read from disk with no frame in between: the flag must be written by the trigger itself, not
    // at some later save.
    EXPECT_NE(SaveFileText().find(R"("TutorialCompleted":true)"), std::string::npos);
    EXPECT_TRUE(AnalyticsOrder().empty());  // the level that completes the tutorial

    // One digit per effect in list order, so "110" means that the first two play and the third
    // still waits.
    auto playing = [&] {
        std::string s;
        for (int i = 0; i < 3; ++i)
            s += Object("Effect " + std::to_string(i))
                         ->GetComponent<platform::ParticleEffect>()
                         ->isPlaying()
                     ? "1"
                     : "0";
        return s;
    };
    auto* character = Object("Character");
    EXPECT_EQ(playing(), "100");
    // The first effect starts with the trigger, the second on frame 15 and the third on frame 30.
    // Looking at frame 14 as well catches a delay that is a frame short.
    Frames(14);
    EXPECT_EQ(playing(), "100");
    Frames(1);  // 0.25 s
    EXPECT_EQ(playing(), "110");
    Frames(15);
    EXPECT_EQ(playing(), "111");
    // Half way down it is on its way where it stood; half way up, on its way under the target.
    Vec3 down = character->transform().position();
    EXPECT_NEAR(down.x, 1, 1e-4);
    EXPECT_NEAR(down.z, 3, 1e-4);
    EXPECT_LT(down.y, -100);
    EXPECT_GT(down.y, HamsterController::DOWN_Y_TARGET + 100);
    Frames(30);  // 1 s: at the bottom, under the target
    EXPECT_NEAR(character->transform().position().y, HamsterController::DOWN_Y_TARGET, 1e-3);
    Frames(30);  // half way up it comes up through the ground under the target
    // Frame 90, 1.5 s in: x and z are now the target's, and the height is within 2 below it. A
    // rise drawn evenly from -1000 would still be about 500 down here.
    Vec3 up = character->transform().position();
    EXPECT_NEAR(up.x, 4, 1e-4);
    EXPECT_NEAR(up.z, 50, 1e-4);
    EXPECT_GT(up.y, 2 - 2);
    EXPECT_LT(up.y, 2 - 0.1);
    // One frame more than the remaining half second, so the move has surely ended when the final
    // position is compared.
    Frames(31);
    Vec3 p = character->transform().position();
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-3);
    EXPECT_NEAR(p.z, 50, 1e-4);
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0);
}

// A character that waits down out of sight rises at once: up on the target in half the move.
TEST_F(OutcomeTest, AFinishCharacterWaitingDownRisesAtOnce) {
    Saved(false, 1);
    nlohmann::json objects = FinishObjects(true);
    // Puts the character at the bottom of the fall from the start, keeping its x and z away from
    // the target's, so the jump under the target can still be seen.
    for (auto& o : objects)
        if (o["name"] == "Character")
            o["position"] = {1, HamsterController::DOWN_Y_TARGET, 3};
    Load(objects);
    Frames(1);
    // The win alone moves the character; the tile is never triggered in this test.
    Find<GameOverListener>()->WinGame();
    auto* character = Object("Character");
    Frames(30);
    Vec3 p = character->transform().position();
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.z, 50, 1e-4);
    EXPECT_GT(p.y, 2 - 2) << "half a second on it is coming up under the target";
    EXPECT_LT(p.y, 2 - 0.1);
    // 61 frames after the win, just over 1 s: the rise is over, where a character that had to sink
    // first would need 2 s.
    Frames(31);
    EXPECT_NEAR(character->transform().position().y, 2, 1e-3);
    // Runs to frame 121, past the end of a full sink and rise, to show that no second move
    // follows.
    Frames(60);
    EXPECT_NEAR(character->transform().position().y, 2, 1e-3) << "and stays there";
}

TEST_F(OutcomeTest, TheFinishCharacterOnlyChangesItsAnimationOnALoss) {
    Saved(false, 1);
    Load(FinishObjects(true));
    Frames(1);
    Find<GameOverListener>()->LoseGame();
    // 120 frames are 2 s, as long as the whole finish move takes. The z of 3 shows that the
    // character was not taken to the target at 50.
    Frames(120);
    auto* character = Object("Character");
    EXPECT_NEAR(character->transform().position().z, 3, 1e-5);
    EXPECT_EQ(character->GetComponent<platform::Animator>()->currentStateName(), "Lose");
}

TEST_F(OutcomeTest, AFinishCharacterWithoutAFinishTargetIsNamedAndStays) {
    Saved(false, 1);
    Load(FinishObjects(false));
    // The error is already logged by the load, before a frame has run. The tile exists here but
    // has no target, and the message is the same "has no WinnableTile".
    ASSERT_EQ(platform::Log::Count(platform::LogLevel::Error), 1);
    EXPECT_NE(platform::Log::Entries().back().message.find("scene 'Test' has no WinnableTile"),
              std::string::npos);
    Frames(1);
    Find<GameOverListener>()->WinGame();
    // 150 frames are 2.5 s, longer than a full sink and rise, so a move that had begun would show
    // in the height.
    Frames(150);
    EXPECT_NEAR(Object("Character")->transform().position().y, 0, 1e-5);
}

// The player's trigger: a camera marker, then the finish, then a reload volume, each checked on
// the entered object; nothing after the finish.
TEST_F(OutcomeTest, TheTileTriggerChecksCameraThenFinishThenReload) {
    Saved(false, 3);
    // The finish camera is also the controller's camera for the win: switching to the side
    // turns it off, so it is on at the end only when the camera switch came before the finish.
    Load({{{"id", "camera"},
           {"name", "Camera Controller"},
           {"components",
            {{{"type", "CameraController"},
              {"fields",
               {{"player", "player"}, {"cameras", {{{"Type", 2}, {"Camera", "finishCam"}}}}}}},
             {{"type", "CameraControllerInstaller"}, {"fields", {{"controller", "camera"}}}}}}},
          {{"id", "finishCam"},
           {"name", "Finish Camera"},
           {"components", {{{"type", "VirtualCamera"}}}}},
          {{"name", "Game Over"}, {"components", {{{"type", "GameOverListener"}}}}},
          {{"id", "player"}, {"name", "Player"}, {"components", {{{"type", "TileTrigger"}}}}},
          {{"name", "Side And Finish"},
           {"components",
            {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}},
             {{"type", "CameraTypeHolder"}, {"fields", {{"cameraType", 1}}}},
             {{"type", "WinnableTile"}, {"fields", {{"cam", "finishCam"}}}}}}},
          {{"name", "Behind"},
           {"components",
            {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}},
             {{"type", "CameraTypeHolder"}, {"fields", {{"cameraType", 0}}}}}}},
          {{"name", "Reload"},
           {"tag", "ReloadLevel"},
           {"components", {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}}}}}});
    Frames(1);
    auto* trigger = Find<TileTrigger>();
    auto* camera = Find<CameraController>();
    // Calls the trigger's handler with the named object's collider, with no physics step involved.
    // The lambda uses this scene's `trigger` and must not be called after the TearDown() further
    // down.
    auto enter = [&](const char* name) {
        trigger->OnTriggerEnter(*Object(name)->GetComponent<platform::Collider>());
    };
    // A plain camera marker: the camera type changes, but there is no win, no saved flag and no
    // finish camera.
    enter("Behind");
    EXPECT_EQ(camera->LastType(), CameraFollowType::Behind);
    EXPECT_FALSE(trigger->IsWin());
    EXPECT_FALSE(GameSaver::Save()->TutorialCompleted);
    EXPECT_FALSE(Object("Finish Camera")->activeSelf());
    // Kept to compare addresses after the reload volume; it is not dereferenced, as a reload would
    // have destroyed the object.
    auto* before = Object("Player");
    enter("Side And Finish");
    EXPECT_EQ(camera->LastType(), CameraFollowType::Side);
    EXPECT_TRUE(trigger->IsWin());
    EXPECT_TRUE(GameSaver::Save()->TutorialCompleted);
    EXPECT_NE(SaveFileText().find(R"("TutorialCompleted":true)"), std::string::npos);
    EXPECT_TRUE(Object("Finish Camera")->activeSelf());
    enter("Behind");
    enter("Reload");
    // A reload would be applied by this frame, so the same Player afterwards means that none was
    // asked for.
    Frames(1);
    EXPECT_EQ(camera->LastType(), CameraFollowType::Side);
    EXPECT_EQ(Object("Player"), before);  // no reload after the finish

    // Before the finish a reload volume starts the scene again, the attempt count untouched.
    TearDown();
    SetUp();
    Load({{{"id", "player"}, {"name", "Player"}, {"components", {{{"type", "TileTrigger"}}}}},
          {{"name", "Reload"},
           {"tag", "ReloadLevel"},
           {"components", {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}}}}}});
    Frames(1);
    // A Ref turns false once its object is destroyed, so the old player can be tested after the
    // reload where a raw pointer could not.
    platform::Ref<platform::SceneObject> old(Object("Player"));
    // The trigger is looked up anew, since the one found earlier went away with the first engine.
    Find<TileTrigger>()->OnTriggerEnter(*Object("Reload")->GetComponent<platform::Collider>());
    Frames(1);
    EXPECT_FALSE(old);
    EXPECT_NE(Object("Player"), nullptr);
    EXPECT_EQ(LevelManager::AttemtsCount(), 1);
}

}  // namespace
