// The finish character on the shipped tutorial: out of the picture while the level starts and
// runs, then up on the finish spot in the middle of the finish camera's view, dancing the chosen
// dance, soon after the win and clear of the win window's titles and button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
#include "support/boot_flow.h"
#include "support/drawn_click.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class FinishCharacter : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Prepare();
        ASSERT_NO_FATAL_FAILURE(
            testing_support::BootToTutorial(engine(), [this](int n) { Frames(n); }));
        character = engine().FindObjectOfType<HamsterController>();
        ASSERT_NE(character, nullptr);
        head = Bone("Head");
        ASSERT_NE(head, nullptr);
    }
    /// Runs before the boot scene loads.
    virtual void Prepare() {}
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
        return testing_support::ClickDrawn(name, [this] { Frames(1); });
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

    ASSERT_NO_FATAL_FAILURE(testing_support::WinNow(engine()));
    auto* finish = engine().FindObjectOfType<WinnableTile>();
    Frames(150);  // its rise, and the camera's blend to the finish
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

struct ScreenShape {
    int width, height;
};

class FinishView : public FinishCharacter, public testing::WithParamInterface<ScreenShape> {
  protected:
    void Prepare() override {
        const ScreenShape shape = GetParam();
        ASSERT_TRUE(Screen::SetResolution(shape.width, shape.height));
        ASSERT_TRUE(Screen::SetSafeArea({0, 0, float(shape.width), float(shape.height)}));
    }
    /// Where the main camera draws `p` (bottom-left origin); false behind it.
    static bool OnScreen(Vec3 p, Vec2& px) {
        const Camera* cam = Camera::main();
        return cam &&
               cam->WorldToScreenPoint(p, float(Screen::width()), float(Screen::height()), px);
    }
};

TEST_P(FinishView, TheCharacterComesUpSoonAndDancesClearOfTheWindow) {
    ASSERT_TRUE(Click("Start Button"));
    Frames(60);
    ASSERT_NO_FATAL_FAILURE(testing_support::WinNow(engine()));
    auto* finish = engine().FindObjectOfType<WinnableTile>();
    const Vec3 spot = finish->HamsterTarget()->position();
    Frames(30);
    EXPECT_GT(head->position().y, spot.y + 0.5)
        << "half a second on, its head is out of the ground";
    EXPECT_LT(std::hypot(head->position().x - spot.x, head->position().z - spot.z), 0.5f)
        << "over the finish spot";

    const float w = float(Screen::width()), h = float(Screen::height());
    std::vector<Transform*> parts = {head, Bone("Spine"), Bone("Pelvis"), Bone("Foot_L"),
                                     Bone("Foot_R")};
    for (Transform* t : parts)
        ASSERT_NE(t, nullptr);
    Frames(42);  // 1.2 s: the camera has blended to the finish
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(std::to_string(1.2 + 0.5 * step) + " s after the win");
        // The figure from its feet to the tips of its ears.
        float x0 = w, x1 = 0, y0 = h, y1 = 0;
        for (Vec3 p : {head->position() + Vec3{0, 0.35f, 0}, parts[1]->position(),
                       parts[2]->position(), parts[3]->position(), parts[4]->position()}) {
            Vec2 px;
            ASSERT_TRUE(OnScreen(p, px));
            x0 = std::min(x0, px.x), x1 = std::max(x1, px.x);
            y0 = std::min(y0, px.y), y1 = std::max(y1, px.y);
        }
        EXPECT_GT(x0, 0) << "the whole figure is in the picture";
        EXPECT_LT(x1, w);
        EXPECT_GT(y0, 0);
        EXPECT_LT(y1, h);
        EXPECT_GT(y1 - y0, 0.12f * h) << "and large enough to see";
        // Nothing of the win window but clear backgrounds is drawn over it.
        const Rect body{x0 - 5, y0 - 5, x1 - x0 + 10, y1 - y0 + 10};
        for (const UiDrawItem& item : EventSystem::Current()->DrawList()) {
            const Rect& r = item.screenRect;
            const bool over = r.x < body.x + body.width && body.x < r.x + r.width &&
                              r.y < body.y + body.height && body.y < r.y + r.height;
            if (over && item.graphic->color().a >= 0.05f)
                ADD_FAILURE() << item.graphic->sceneObject().name() << " covers the character";
        }
        Frames(30);
    }
    // A press and a lift in the free area bring no tutorial hint back over the result.
    Input::SetPointer({w / 2, h / 2}, true);
    Frames(5);
    Input::SetPointer({w / 2, h / 2}, false);
    Frames(5);
    for (const UiDrawItem& item : EventSystem::Current()->DrawList())
        EXPECT_NE(item.graphic->sceneObject().name(), "Hint Text");
}

INSTANTIATE_TEST_SUITE_P(UprightAndWide, FinishView,
                         testing::Values(ScreenShape{540, 960}, ScreenShape{1280, 720}),
                         [](const testing::TestParamInfo<ScreenShape>& shape) {
                             return std::to_string(shape.param.width) + "x" +
                                    std::to_string(shape.param.height);
                         });

}  // namespace
