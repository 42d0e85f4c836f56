// The level flow at its edges: the queue's last key, markers found on the entered object and
// never on a parent, camera markers of every type in turn, and tutorial steps met again later.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "level/CameraController.h"
#include "level/LevelManager.h"
#include "level/TileTrigger.h"
#include "level/Tutorial.h"
#include "level_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"

using level_test::LevelFixture;
using platform::Vec3;

namespace {

// Drives the level flow at its limits on small scenes or the shipped scene names, and checks the
// save, the active scene, the cameras and the raised tutorial steps. The queue test rebuilds the
// fixture for each saved place, then moves on with NextLevel. The marker tests load a scene
// written as JSON and call OnTriggerEnter directly with a named object's collider, so no physics
// step has to bring the player there. The save and the static step event are shared state: the
// save is written before the manager or scene comes up, and listeners are removed before a test
// ends.
class QueueEdges : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        Build(level_test::ShippedSceneNames());
    }
};

// The last key of the queue is played like any other, and only the next after it goes back to
// the first; the shown number keeps growing.
TEST_F(QueueEdges, TheLastKeyIsPlayedAndTheOneAfterItIsTheFirst) {
    struct Case {
        int savedIndex;
        const char* resumes;  // the scene the saved place opens
        int nextIndex;
        const char* next;
    };
    // Index 115 is the last place, since the one after it is 0. The cases step onto the last key,
    // over the end and away from the first, so a wrap one key early or late fails one of them.
    for (const Case& c : {Case{114, "Level_18", 115, "Level_17"},
                          Case{115, "Level_17", 0, "Level_1"}, Case{0, "Level_1", 1, "Level_2"}}) {
        SCOPED_TRACE(c.savedIndex);
        // The test framework has already run SetUp once and will run TearDown after the body, so
        // this order keeps the calls paired while giving each case a fresh fixture. The save is
        // fetched afterwards, not carried over.
        TearDown();
        SetUp();
        auto save = GameSaver::Save();
        save->TutorialCompleted = true;
        save->CurrLevelIndex = c.savedIndex;
        // The shown number starts far from the index, so the two can't be mistaken for each other:
        // from 115 and 200 the next level gives 0 and 201.
        save->CurrLevelView = 200;
        GameSaver::SaveChanged();
        // Made only after the save is written, because the manager opens the saved place; resuming
        // must leave the index as it was.
        LevelManager* m = MakeManager();
        EXPECT_EQ(save->CurrLevelIndex, c.savedIndex);
        EXPECT_EQ(Active(), c.resumes);
        m->NextLevel();
        Frames(1);
        EXPECT_EQ(save->CurrLevelIndex, c.nextIndex);
        EXPECT_EQ(save->CurrLevelView, 201);
        EXPECT_EQ(Active(), c.next);
        EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0);
    }
}

class MarkerEdges : public LevelFixture {
  protected:
    // Puts the test scene at index 1 of a new build list, behind Boot, and loads it directly.
    // Components in the JSON refer to other objects by id, not by name. The return type has to be
    // void for ASSERT_TRUE to compile.
    void Load(const nlohmann::json& objects) {
        Build({"Boot"});
        dir.Write("scenes/Test.scene.json", nlohmann::json{{"objects", objects}}.dump());
        engine().SetBuildList({"scenes/Boot.scene.json", "scenes/Test.scene.json"});
        std::string error;
        ASSERT_TRUE(engine().LoadSceneNow(1, error)) << error;
    }
    platform::SceneObject* Object(const std::string& name) {
        // The first living object of that name wins, so names in a test scene must be unique.
        // Switched-off objects are found too, which the camera test needs to read the state of the
        // cameras that are off.
        for (auto* o : engine().AllObjects())
            if (o->name() == name && o->IsAlive())
                return o;
        return nullptr;
    }
    // The object must exist and carry a collider; neither is checked here.
    platform::Collider& ColliderOf(const std::string& name) {
        return *Object(name)->GetComponent<platform::Collider>();
    }
    // Builds a trigger box whose id equals its name, with the extra components after the collider.
    // An empty parent leaves the key out, which makes a root object.
    static nlohmann::json Trigger(const std::string& name, const std::string& parent,
                                  nlohmann::json more = nlohmann::json::array()) {
        // The outer braces make an array holding one object. With one pair fewer the JSON library
        // would build a single object with the keys type and fields, and push_back could not
        // append to it.
        nlohmann::json components = {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}}};
        for (auto& c : more)
            components.push_back(c);
        nlohmann::json o = {{"id", name}, {"name", name}, {"components", components}};
        if (!parent.empty())
            o["parent"] = parent;
        return o;
    }
    static void ExpectAt(const platform::Transform& t, Vec3 p) {
        EXPECT_NEAR(t.position().x, p.x, 1e-4);
        EXPECT_NEAR(t.position().y, p.y, 1e-4);
        EXPECT_NEAR(t.position().z, p.z, 1e-4);
    }
};

// A marker on the parent of the entered collider is not the collider's: no camera switch, no
// finish, no reload, no tutorial step.
TEST_F(MarkerEdges, AMarkerOnAParentOfTheEnteredColliderIsNotSeen) {
    GameSaver::Save()->TutorialCompleted = false;
    GameSaver::SaveChanged();
    // The parent carries every kind of marker at once, and the child only a trigger box. Camera
    // type 1 is not Behind, so a lookup that climbed to the parent would show in LastType.
    Load({{{"id", "camera"},
           {"name", "Camera Controller"},
           {"components",
            {{{"type", "CameraController"}, {"fields", {{"player", "player"}}}},
             {{"type", "CameraControllerInstaller"}, {"fields", {{"controller", "camera"}}}}}}},
          {{"name", "Game Over"}, {"components", {{{"type", "GameOverListener"}}}}},
          {{"id", "player"},
           {"name", "Player"},
           {"components", {{{"type", "TileTrigger"}}, {{"type", "TutorialTrigger"}}}}},
          {{"id", "markers"},
           {"name", "Markers"},
           {"tag", "ReloadLevel"},
           {"components",
            {{{"type", "CameraTypeHolder"}, {"fields", {{"cameraType", 1}}}},
             {{"type", "WinnableTile"}},
             {{"type", "TutorialObject"}, {"fields", {{"step", 1}}}}}}},
          Trigger("Child", "markers")});
    Frames(1);
    std::vector<int> steps;
    TutorialTrigger::onTriggerStep.SubscribeOwned(this, [&](int s) { steps.push_back(s); });
    // A Ref turns empty when its object is destroyed, so it tells whether a reload took the player
    // away; a plain pointer could not. The frame after the two calls gives a requested reload time
    // to happen.
    platform::Ref<platform::SceneObject> player(Object("Player"));
    Object("Player")->GetComponent<TileTrigger>()->OnTriggerEnter(ColliderOf("Child"));
    Object("Player")->GetComponent<TutorialTrigger>()->OnTriggerEnter(ColliderOf("Child"));
    Frames(1);
    EXPECT_TRUE(player) << "reloaded by its parent's tag";
    auto* trigger = engine().FindObjectOfType<TileTrigger>();
    EXPECT_FALSE(trigger->IsWin());
    EXPECT_FALSE(GameSaver::Save()->TutorialCompleted);
    EXPECT_EQ(engine().FindObjectOfType<CameraController>()->LastType(), CameraFollowType::Behind);
    EXPECT_TRUE(steps.empty());
    // The event is static and outlives the test, while the listener holds a reference to a local
    // vector, so it must go before the function returns.
    TutorialTrigger::onTriggerStep.UnsubscribeOwner(this);
}

nlohmann::json CameraMarker(const std::string& name, int type, Vec3 at) {
    return {{"id", name},
            {"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components",
             {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}},
              {{"type", "CameraTypeHolder"}, {"fields", {{"cameraType", type}}}}}}};
}

// Passed in turn, markers of each type switch the cameras of their type on and the rest off;
// from behind the target holds the start x and the last Behind marker's height less diffY,
// from the side and at the win it sits on the player.
TEST_F(MarkerEdges, CameraMarkersOfEveryTypeInTurn) {
    // The player's start x of 1 and diffY of 3 feed the expected targets below. The Win and Side
    // markers stand at heights 40 and 90, far from any expected target, so using their height by
    // mistake would show.
    Load({{{"id", "player"},
           {"name", "Player"},
           {"position", {1, 0.5, 0}},
           {"components", {{{"type", "TileTrigger"}}}}},
          {{"id", "behind"}, {"name", "Cam Behind"}, {"components", {{{"type", "VirtualCamera"}}}}},
          {{"id", "side"}, {"name", "Cam Side"}, {"components", {{{"type", "VirtualCamera"}}}}},
          {{"id", "win"}, {"name", "Cam Win"}, {"components", {{{"type", "VirtualCamera"}}}}},
          {{"id", "camera"},
           {"name", "Camera Controller"},
           {"components",
            {{{"type", "CameraController"},
              {"fields",
               {{"player", "player"},
                {"diffY", 3},
                {"cameras",
                 {{{"Type", 0}, {"Camera", "behind"}},
                  {{"Type", 1}, {"Camera", "side"}},
                  {{"Type", 2}, {"Camera", "win"}}}}}}},
             {{"type", "CameraControllerInstaller"}, {"fields", {{"controller", "camera"}}}}}}},
          {{"name", "Game Over"}, {"components", {{{"type", "GameOverListener"}}}}},
          CameraMarker("Behind 5", 0, {0, 5, 10}),
          CameraMarker("Win", 2, {0, 40, 20}),
          CameraMarker("Behind 11", 0, {0, 11, 30}),
          CameraMarker("Side", 1, {0, 90, 40})});
    Frames(1);
    auto* trigger = Object("Player")->GetComponent<TileTrigger>();
    auto* c = engine().FindObjectOfType<CameraController>();
    auto& player = Object("Player")->transform();
    struct Step {
        const char* marker;
        Vec3 player;
        Vec3 target;
        const char* live;  // the one camera switched on
    };
    // At "Behind 5" the target is x 1 from the start, y 5 - 3 = 2 and z 12 from the player. After
    // the win, "Behind 11" gives 11 - 3 = 8, so neither the earlier 5 nor the win marker's 40 is
    // kept.
    for (const Step& s : {Step{"Behind 5", {-4, 7, 12}, {1, 2, 12}, "Cam Behind"},
                          Step{"Win", {6, 30, 22}, {6, 30, 22}, "Cam Win"},
                          Step{"Behind 11", {2, 9, 32}, {1, 8, 32}, "Cam Behind"},
                          Step{"Side", {3, -2, 41}, {3, -2, 41}, "Cam Side"}}) {
        SCOPED_TRACE(s.marker);
        trigger->OnTriggerEnter(ColliderOf(s.marker));
        // The player moves after entering the marker, so the target must follow the new position;
        // the frame lets the controller update it.
        player.SetPosition(s.player);
        Frames(1);
        ExpectAt(*c->Target(), s.target);
        for (const char* cam : {"Cam Behind", "Cam Side", "Cam Win"})
            EXPECT_EQ(Object(cam)->activeSelf(), std::string(cam) == s.live) << cam;
    }
}

// A step met again after others is not raised again, and the hint keeps the step raised last.
TEST_F(MarkerEdges, AStepMetAgainLaterIsNotRaisedAgain) {
    nlohmann::json objects = {
        {{"id", "view"},
         {"name", "View"},
         {"components",
          {{{"type", "TutorialView"}, {"fields", {{"mainObject", "hint"}, {"text", "text"}}}}}}},
        {{"id", "hint"}, {"name", "Hint"}, {"parent", "view"}},
        {{"id", "text"},
         {"name", "Text"},
         {"parent", "hint"},
         {"components", {{{"type", "Text"}}}}},
        {{"name", "Player"}, {"components", {{{"type", "TutorialTrigger"}}}}}};
    // Five separate objects carry the steps 1, 2, 1, 3, 2, so a repeat must be recognised by its
    // step number and not by its collider.
    for (int i = 0; i < 5; ++i)
        objects.push_back(Trigger("Marker " + std::to_string(i), "",
                                  {{{"type", "TutorialObject"},
                                    {"fields", {{"step", std::vector<int>{1, 2, 1, 3, 2}[i]}}}}}));
    Load(objects);
    Frames(1);
    std::vector<int> raised;
    TutorialTrigger::onTriggerStep.SubscribeOwned(this, [&](int s) { raised.push_back(s); });
    auto* trigger = engine().FindObjectOfType<TutorialTrigger>();
    auto* text = Object("Text")->GetComponent<platform::Text>();
    // Steps 1 and 3 share one text. The third marker repeats step 1 and must leave the text of
    // step 2; the fifth repeats step 2 and must leave that of step 3.
    const std::vector<const char*> textAfter = {"Hold To Grab\nAnd Not Fall", "Release To Unhook",
                                                "Release To Unhook", "Hold To Grab\nAnd Not Fall",
                                                "Hold To Grab\nAnd Not Fall"};
    for (int i = 0; i < 5; ++i) {
        trigger->OnTriggerEnter(ColliderOf("Marker " + std::to_string(i)));
        // Read straight after the call with no frame between, so the view has to change its text
        // while the event is being raised.
        EXPECT_EQ(text->text(), textAfter[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(raised, (std::vector<int>{1, 2, 3}));
    TutorialTrigger::onTriggerStep.UnsubscribeOwner(this);
}

}  // namespace
