// The finish character on the shipped tutorial: out of the picture while the level starts and
// runs, then up on the finish spot in the middle of the finish camera's view, dancing the chosen
// dance.
#include <gtest/gtest.h>

#include "economy/Currency.h"
#include "level/HamsterController.h"
#include "level/WinnableTile.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "player/PlayerMovement.h"
#include "save/GameSaver.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class FinishCharacter : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(engine().LoadBuildList(error)) << error;
        ASSERT_TRUE(engine().LoadSceneFileNow("scenes/Boot.scene.json", error)) << error;
        Frames(30);
        ASSERT_EQ(engine().activeScene().name, "Tutorial");
        character = engine().FindObjectOfType<HamsterController>();
        ASSERT_NE(character, nullptr);
        head = Bone("Head");
        ASSERT_NE(head, nullptr);
    }
    Transform* Bone(const std::string& name) {
        for (SceneObject* o : engine().AllObjects())
            if (o->IsAlive() && o->name() == name &&
                o->transform().IsChildOf(&character->transform()))
                return &o->transform();
        return nullptr;
    }
    Transform* Named(const std::string& name) {
        for (SceneObject* o : engine().AllObjects())
            if (o->IsAlive() && o->name() == name)
                return &o->transform();
        return nullptr;
    }
    bool Click(const std::string& name) {
        for (const UiDrawItem& item : EventSystem::Current()->DrawList())
            if (item.graphic->sceneObject().name() == name) {
                Input::SetPointer(item.screenRect.center(), true);
                Frames(1);
                Input::SetPointer(item.screenRect.center(), false);
                Frames(1);
                return true;
            }
        return false;
    }
    /// Whether the main camera draws the character's head: in front, nearer than the far
    /// plane, and inside the screen.
    bool HeadInView(Vec2* at = nullptr) {
        const Camera* cam = Camera::main();
        Vec2 px;
        const float w = float(Screen::width()), h = float(Screen::height());
        if (!cam || !cam->WorldToScreenPoint(head->position(), w, h, px) ||
            (head->position() - cam->transform().position()).Length() > cam->farClipPlane)
            return false;
        if (at)
            *at = px;
        return px.x >= 0 && px.x <= w && px.y >= 0 && px.y <= h;
    }

    HamsterController* character = nullptr;
    Transform* head = nullptr;
};

TEST_F(FinishCharacter, StaysOutOfThePictureUntilTheFinishThenDancesInIt) {
    EXPECT_FALSE(HeadInView()) << "the start window shows one hamster";
    ASSERT_TRUE(Click("Dances Button"));
    Frames(40);
    EXPECT_FALSE(HeadInView()) << "and so does the dances window";
    Currency::IncreaseValue(CurrencyType::Nuts, 50);
    ASSERT_TRUE(Click("Buy Twist"));
    Frames(2);
    ASSERT_TRUE(Click("Choose Twist"));
    ASSERT_EQ(GameSaver::Save()->ChoosenDance, 2);
    ASSERT_TRUE(Click("Close Dances"));
    Frames(40);
    ASSERT_TRUE(Click("Start Button"));
    // A second of the run, on the ground before the first rope: a win forced as the hamster
    // drops into the rope's gap starts the finish camera from under the track, and far off.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_FALSE(HeadInView()) << "running, frame " << i;
    }

    auto* player = engine().FindObjectOfType<PlayerMovement>();
    auto* finish = engine().FindObjectOfType<WinnableTile>();
    ASSERT_TRUE(player && finish);
    player->Win();
    finish->Trigger();
    Frames(150);  // its two seconds down and up, and the camera's blend to the finish
    const Vec3 at = character->transform().position();
    const Vec3 target = finish->HamsterTarget()->position();
    EXPECT_NEAR(at.x, target.x, 1e-3);
    EXPECT_NEAR(at.y, target.y, 1e-3);
    EXPECT_NEAR(at.z, target.z, 1e-3);
    // The picture the finish camera aims at (its follow point, looking at its look point),
    // whatever view the output camera blends and damps in from: the head stays in its middle
    // third while the camera swings round and closes in, and the output camera, settled,
    // shows it there too.
    Transform* point = Named("Finish Camera Point");
    Transform* look = Named("Finish Camera Look");
    SceneObject* finishCam =
        Named("Finish Camera") ? &Named("Finish Camera")->sceneObject() : nullptr;
    ASSERT_TRUE(point && look && finishCam);
    auto* aim = engine().CreateObject("Finish Aim")->AddComponent<Camera>();
    aim->fieldOfView = finishCam->GetComponent<VirtualCamera>()->fieldOfView;
    const float w = float(Screen::width()), h = float(Screen::height());
    for (int second = 0; second < 5; ++second) {
        SCOPED_TRACE(std::to_string(2.5 + second) + " s after the win");
        aim->transform().SetPosition(point->position());
        aim->transform().SetRotation(Quat::LookRotation(look->position() - point->position()));
        Vec2 px;
        ASSERT_TRUE(aim->WorldToScreenPoint(head->position(), w, h, px));
        EXPECT_GT(px.x, w / 3) << "in the middle third";
        EXPECT_LT(px.x, w * 2 / 3);
        EXPECT_GT(px.y, h / 3);
        EXPECT_LT(px.y, h);
        Frames(60);
    }
    Vec2 seen;
    ASSERT_TRUE(HeadInView(&seen));
    EXPECT_GT(seen.x, w / 3) << "and the player sees it there";
    EXPECT_LT(seen.x, w * 2 / 3);
    auto* anim = character->GetComponent<Animator>();
    EXPECT_EQ(anim->currentStateName(), "Dance");
    EXPECT_EQ(anim->GetInteger("DancingId"), 2);
}

}  // namespace
