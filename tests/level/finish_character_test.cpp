// The finish character on the shipped tutorial: out of the picture while the level starts and
// runs, then up on the finish spot in the finish camera's view, dancing the chosen dance.
#include <gtest/gtest.h>

#include "economy/Currency.h"
#include "level/HamsterController.h"
#include "level/WinnableTile.h"
#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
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
    Vec2 px;
    ASSERT_TRUE(HeadInView(&px));
    EXPECT_GT(px.x, Screen::width() / 3.0f) << "in the middle third";
    EXPECT_LT(px.x, Screen::width() * 2 / 3.0f);
    Frames(60);  // past the cheer
    auto* anim = character->GetComponent<Animator>();
    EXPECT_EQ(anim->currentStateName(), "Dance");
    EXPECT_EQ(anim->GetInteger("DancingId"), 2);
}

}  // namespace
