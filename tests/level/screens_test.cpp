/*
 * Checks what the player sees around a level: the camera target, the tutorial hint, objects
 * switched by the saved flag, the time scale, the level label, the scene buttons and the objects
 * that follow the camera. Scenes are written as JSON and loaded, then driven by moving objects,
 * toggling them, raising the static input events or calling handlers directly. Work done in an
 * update needs a frame before the check, while the enablers, the label and the hint react at once.
 * The time scale and the events are static, so they are not tied to one object or scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "level/CameraController.h"
#include "level/CameraTypeHolder.h"
#include "level/GameOverListener.h"
#include "level/LevelButtons.h"
#include "level/LevelView.h"
#include "level/TimeScaleEnabler.h"
#include "level/Tutorial.h"
#include "level_fixture.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/PlayerInput.h"

using level_test::LevelFixture;
using platform::Vec3;

namespace {

// Loads one scene per test and finds its objects by name.
class ScreensTest : public LevelFixture {
  protected:
    void Load(const nlohmann::json& objects) {
        // The list with Boot alone is replaced once the Test scene is written, which puts Test at
        // build index 1, the one loaded here.
        Build({"Boot"});
        dir.Write("scenes/Test.scene.json", nlohmann::json{{"objects", objects}}.dump());
        engine().SetBuildList({"scenes/Boot.scene.json", "scenes/Test.scene.json"});
        std::string error;
        ASSERT_TRUE(engine().LoadSceneNow(1, error)) << error;
    }
    // Gives inactive objects too, which the time scale test needs to switch "Pause" on, and null
    // when no live object has the name.
    platform::SceneObject* Object(const std::string& name) {
        for (auto* o : engine().AllObjects())
            if (o->name() == name && o->IsAlive())
                return o;
        return nullptr;
    }
    // Compares axis by axis within 1e-4, so a failure tells which coordinate is off.
    static void ExpectAt(const platform::Transform& t, Vec3 p) {
        EXPECT_NEAR(t.position().x, p.x, 1e-4);
        EXPECT_NEAR(t.position().y, p.y, 1e-4);
        EXPECT_NEAR(t.position().z, p.z, 1e-4);
    }
};

// An object that carries a camera type: 0 is behind the player, 1 from the side. Its height
// matters for type 0, where the target's height is worked out from it.
nlohmann::json Marker(const char* name, int type, Vec3 at) {
    return {{"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components", {{{"type", "CameraTypeHolder"}, {"fields", {{"cameraType", type}}}}}}};
}

// Behind the player the target keeps the starting x and the marker's height less diffY; from
// the side it sits on the player; after a loss it stays where it was.
TEST_F(ScreensTest, TheCameraTargetFollowsByTypeAndStopsOnALoss) {
    // Cam B and Cam C share type 1, so switching to the side must turn on both. The player starts
    // at x 1, the value the target has to keep while the camera is behind.
    Load({{{"id", "player"}, {"name", "Player"}, {"position", {1, 0.5, 0}}},
          {{"id", "a"}, {"name", "Cam A"}, {"components", {{{"type", "VirtualCamera"}}}}},
          {{"id", "b"}, {"name", "Cam B"}, {"components", {{{"type", "VirtualCamera"}}}}},
          {{"id", "c"}, {"name", "Cam C"}, {"components", {{{"type", "VirtualCamera"}}}}},
          {{"name", "Camera Controller"},
           {"components",
            {{{"type", "CameraController"},
              {"fields",
               {{"player", "player"},
                {"diffY", 3},
                {"cameras",
                 {{{"Type", 0}, {"Camera", "a"}},
                  {{"Type", 1}, {"Camera", "b"}},
                  {{"Type", 1}, {"Camera", "c"}}}}}}}}}},
          {{"name", "Game Over"}, {"components", {{{"type", "GameOverListener"}}}}},
          Marker("Behind Marker", 0, {0, 5, 10}),
          Marker("Side Marker", 1, {0, 9, 20})});
    Frames(1);
    auto* c = engine().FindObjectOfType<CameraController>();
    auto& player = Object("Player")->transform();
    // The scene has no object for the target: the controller makes it, and it must exist before
    // the player is moved.
    ASSERT_TRUE(c->Target());
    EXPECT_EQ(c->Target()->sceneObject().name(), "Camera Target");
    player.SetPosition({3, 1, 4});
    Frames(1);
    ExpectAt(*c->Target(), {1, 0, 4});  // no marker yet: Behind at height 0

    // The marker is at height 5 and diffY is 3, so the target goes to 2. The player's x of -2 and
    // height of 7 are ignored, and its z of 12 is followed.
    c->SetCamera(*Object("Behind Marker")->GetComponent<CameraTypeHolder>());
    player.SetPosition({-2, 7, 12});
    Frames(1);
    ExpectAt(*c->Target(), {1, 2, 12});
    EXPECT_TRUE(Object("Cam A")->activeSelf());
    EXPECT_FALSE(Object("Cam B")->activeSelf());
    EXPECT_EQ(Object("Cam A")->GetComponent<platform::VirtualCamera>()->follow.get(), c->Target());

    // From the side the marker's height of 9 plays no part: the target takes the player's whole
    // position.
    c->SetCamera(*Object("Side Marker")->GetComponent<CameraTypeHolder>());
    Frames(1);
    ExpectAt(*c->Target(), {-2, 7, 12});
    EXPECT_FALSE(Object("Cam A")->activeSelf());
    EXPECT_TRUE(Object("Cam B")->activeSelf() && Object("Cam C")->activeSelf());
    EXPECT_EQ(Object("Cam C")->GetComponent<platform::VirtualCamera>()->lookAt.get(), c->Target());

    engine().FindObjectOfType<GameOverListener>()->LoseGame();
    // The player falls away after the loss; three frames without a change show that following has
    // stopped, not just been delayed.
    player.SetPosition({0, -20, 30});
    Frames(3);
    ExpectAt(*c->Target(), {-2, 7, 12});
}

// Odd steps teach holding, even ones letting go; each step is raised once; presses only hide
// or show the hint of the last step.
TEST_F(ScreensTest, TheTutorialHintFollowsStepsAndPresses) {
    Load({{{"id", "view"},
           {"name", "View"},
           {"components",
            {{{"type", "TutorialView"},
              {"fields",
               {{"mainObject", "hint"},
                {"handImage", "hand"},
                {"text", "text"},
                {"pressSprite", "press.png"},
                {"releaseSprite", "release.png"}}}}}}},
          {{"id", "hint"}, {"name", "Hint"}, {"parent", "view"}},
          {{"id", "hand"},
           {"name", "Hand"},
           {"parent", "hint"},
           {"components", {{{"type", "Image"}}}}},
          {{"id", "text"},
           {"name", "Text"},
           {"parent", "hint"},
           {"components", {{{"type", "Text"}}}}},
          {{"name", "Player"}, {"components", {{{"type", "TutorialTrigger"}}}}},
          {{"name", "Step 1"},
           {"components",
            {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}},
             {{"type", "TutorialObject"}, {"fields", {{"step", 1}}}}}}},
          {{"name", "Step 1 Again"},
           {"components",
            {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}},
             {{"type", "TutorialObject"}, {"fields", {{"step", 1}}}}}}},
          {{"name", "Step 2"},
           {"components",
            {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}},
             {{"type", "TutorialObject"}, {"fields", {{"step", 2}}}}}}}});
    Frames(1);
    auto* hint = Object("Hint");
    auto* trigger = engine().FindObjectOfType<TutorialTrigger>();
    std::vector<int> raised;
    // The callback refers to `raised`, so the owner is unsubscribed at the end of the test while
    // the vector still exists.
    TutorialTrigger::onTriggerStep.SubscribeOwned(this, [&](int s) { raised.push_back(s); });
    // Hands the named object's collider to the trigger's handler, as if the player had walked into
    // it.
    auto enter = [&](const char* n) {
        trigger->OnTriggerEnter(*Object(n)->GetComponent<platform::Collider>());
    };
    auto shown = [&] { return hint->activeSelf(); };
    // Step 0 counts as a release step: pressing does nothing, lifting hides.
    PlayerInput::onPointerDown.Invoke();
    EXPECT_TRUE(shown());
    PlayerInput::onPointerUp.Invoke();
    EXPECT_FALSE(shown());

    // Also brings the hint back: it was hidden by the lift just before.
    enter("Step 1");
    EXPECT_TRUE(shown());
    EXPECT_EQ(Object("Text")->GetComponent<platform::Text>()->text(), "Hold To Grab\nAnd Not Fall");
    EXPECT_EQ(Object("Hand")->GetComponent<platform::Image>()->sprite(), "press.png");
    struct Press {
        bool down, shownAfter;
    };
    // In a hold step a press hides the hint and a lift shows it again. The row ends on a press, so
    // the hint is hidden when the same step is entered again and a wrong second raise would be
    // visible.
    for (const Press& p : {Press{true, false}, Press{false, true}, Press{true, false}}) {
        p.down ? PlayerInput::onPointerDown.Invoke() : PlayerInput::onPointerUp.Invoke();
        EXPECT_EQ(shown(), p.shownAfter);
    }
    enter("Step 1 Again");
    EXPECT_FALSE(shown());  // the same step again is not raised
    // An even step turns the presses round: the hint stays while the finger is down and goes away
    // on the lift.
    enter("Step 2");
    EXPECT_EQ(Object("Text")->GetComponent<platform::Text>()->text(), "Release To Unhook");
    EXPECT_EQ(Object("Hand")->GetComponent<platform::Image>()->sprite(), "release.png");
    PlayerInput::onPointerDown.Invoke();
    EXPECT_TRUE(shown());
    PlayerInput::onPointerUp.Invoke();
    EXPECT_FALSE(shown());
    // Three volumes were entered but two steps raised, as the second volume with step 1 was
    // ignored.
    EXPECT_EQ(raised, (std::vector<int>{1, 2}));
    TutorialTrigger::onTriggerStep.UnsubscribeOwner(this);
}

TEST_F(ScreensTest, TutorialEnablersChooseOnceByTheSavedFlag) {
    struct Case {
        bool completed, enableOnComplited, active;
    };
    // The objects end up active exactly when the saved flag equals enableOnComplited; for example,
    // neither set gives active, one of the two gives inactive.
    for (const Case& c : {Case{false, false, true}, Case{false, true, false},
                          Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.completed << c.enableOnComplited);
        TearDown();
        SetUp();
        // The flag has to be set before the load, since the enabler has already chosen when Load()
        // returns and no frame is run before the check.
        GameSaver::Save()->TutorialCompleted = c.completed;
        // Both objects start in the opposite of the expected state, so an enabler that did nothing
        // would fail in each case.
        Load({{{"id", "a"}, {"name", "A"}, {"active", !c.active}},
              {{"id", "b"}, {"name", "B"}, {"active", !c.active}},
              {{"name", "Enabler"},
               {"components",
                {{{"type", "TutorialEnabler"},
                  {"fields",
                   {{"enableOnComplited", c.enableOnComplited}, {"objects", {"a", "b"}}}}}}}}});
        EXPECT_EQ(Object("A")->activeSelf(), c.active);
        EXPECT_EQ(Object("B")->activeSelf(), c.active);
    }
}

TEST_F(ScreensTest, TimeScaleFollowsTheEnablersObjectAndLabelsReadTheNumberWhenShown) {
    // Pause has no fields and so shows the defaults, 0 when enabled and 1 when disabled. Both
    // enablers start inactive, which leaves the first switch to the test.
    Load({{{"name", "Pause"}, {"active", false}, {"components", {{{"type", "TimeScaleEnabler"}}}}},
          {{"name", "Slow"},
           {"active", false},
           {"components",
            {{{"type", "TimeScaleEnabler"},
              {"fields", {{"enableTimeScale", 0.25}, {"disableTimeScale", 2}}}}}}},
          {{"name", "Label"}, {"components", {{{"type", "Text"}}, {{"type", "LevelView"}}}}}});
    auto* pause = Object("Pause");
    pause->SetActive(true);
    EXPECT_EQ(platform::Time::timeScale(), 0);
    // Disabling writes the enabler's own value and does not bring back what was there before: the
    // scale goes to 1 here, not to 0.5.
    platform::Time::SetTimeScale(0.5f);  // someone else in between
    pause->SetActive(false);
    EXPECT_EQ(platform::Time::timeScale(), 1);
    Object("Slow")->SetActive(true);
    // 0.25 and 2 are exact in binary floating point, so comparing without a tolerance is fine.
    EXPECT_EQ(platform::Time::timeScale(), 0.25f);
    Object("Slow")->SetActive(false);
    EXPECT_EQ(platform::Time::timeScale(), 2);

    auto* label = Object("Label");
    EXPECT_EQ(label->GetComponent<platform::Text>()->text(), "Level 1");
    // The label does not follow the save by itself. It keeps "Level 1" until its object is
    // switched off and on again, and then reads 117.
    GameSaver::Save()->CurrLevelView = 117;
    EXPECT_EQ(label->GetComponent<platform::Text>()->text(), "Level 1");
    label->SetActive(false);
    label->SetActive(true);
    EXPECT_EQ(label->GetComponent<platform::Text>()->text(), "Level 117");
}

}  // namespace

namespace {

// Adds nothing to the fixture; the tests write whole scene files themselves and look objects up
// through the engine.
class SceneButtonsTest : public LevelFixture {};

// The scene buttons go past the level manager: no attempt is counted, nothing is reported.
TEST_F(SceneButtonsTest, ReloadLoadByNameAndLoadNextOnStart) {
    Build({"Boot", "Menu", "Level_1", "Level_2"});
    // Written after Build(), which fills each listed scene with an empty object list and would
    // overwrite these contents if it came later.
    dir.Write("scenes/Menu.scene.json",
              R"({"objects": [{"name": "Buttons", "components": [
                  {"type": "ReloadSceneButton"},
                  {"type": "LoadSceneButton", "fields": {"sceneName": "Level_2"}}]}]})");
    dir.Write(
        "scenes/Level_1.scene.json",
        R"({"objects": [{"name": "Next", "components": [{"type": "LoadNextSceneOnStart"}]}]})");
    std::string error;
    ASSERT_TRUE(engine().LoadSceneNow(1, error)) << error;
    auto* object = engine().Find("Buttons");
    // Watches the first Buttons object, so that its end proves a real reload; the scene name stays
    // "Menu" either way.
    platform::Ref<platform::SceneObject> first(object);
    object->GetComponent<ReloadSceneButton>()->OnButtonClick();
    Frames(4);  // asynchronous: a few frames later
    EXPECT_FALSE(first);
    EXPECT_EQ(Active(), "Menu");
    // The reload made a new Buttons object, so it is looked up again; the old pointer is dead.
    engine().Find("Buttons")->GetComponent<LoadSceneButton>()->OnButtonClick();
    Frames(4);
    EXPECT_EQ(Active(), "Level_2");
    EXPECT_EQ(LevelManager::AttemtsCount(), 1);
    EXPECT_TRUE(platform::ServiceRecorder::Calls().empty());

    // Level_2 is already active from the button, so Level_1, index 2, is loaded first. Its
    // component then has to move on to index 3, which is Level_2 again.
    ASSERT_TRUE(engine().LoadSceneNow(2, error)) << error;
    Frames(2);  // the first frame asks, the end of that frame switches
    EXPECT_EQ(Active(), "Level_2");
}

// Follows the main camera at the offset it had at creation; turns to the camera after frames.
TEST_F(SceneButtonsTest, CameraFollowersKeepTheirOffsetAndFaceTheCamera) {
    Build({"Boot", "Test"});
    dir.Write("scenes/Test.scene.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10],
         "components": [{"type": "Camera"}]},
        {"name": "Follower", "position": [1, 1, 1], "components": [{"type": "CameraFollower"}]},
        {"name": "Still", "position": [1, 1, 1],
         "components": [{"type": "CameraFollower", "fields": {"followPosition": false}}]},
        {"name": "Face", "components": [{"type": "AlwaysLookAtCamera"}]}]})");
    std::string error;
    ASSERT_TRUE(engine().LoadSceneNow(1, error)) << error;
    // One frame with the camera at its first place, before it is moved and turned.
    Frames(1);
    auto& cam = engine().Find("Main Camera")->transform();
    cam.SetPosition({3, 6, 0});
    cam.SetRotation(platform::Quat::Euler({10, 30, 0}));
    Frames(1);
    // The offset is (1, 1, 1) less (0, 5, -10), that is (1, -4, 11). Added to the new camera place
    // (3, 6, 0) it gives (4, 2, 11), so the camera's turn does not swing the offset round.
    Vec3 p = engine().Find("Follower")->transform().position();
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 11, 1e-4);
    // With followPosition off the object keeps its z of 1, where a follower would be at 11.
    EXPECT_NEAR(engine().Find("Still")->transform().position().z, 1, 1e-5);
    platform::Quat q = engine().Find("Face")->transform().rotation();
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(platform::Dot(q, cam.rotation())), 1, 1e-4);
}

}  // namespace
