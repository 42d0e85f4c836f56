// The game window during play, on the shipped tutorial from a new save: the level number, a
// progress bar that only fills towards the finish, and "Oops!" shown a moment before a fall
// into a gap restarts the level (and never on a run that stays on the track).
#include <gtest/gtest.h>

#include "level/LevelProgress.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/PlayerMovement.h"
#include "support/boot_flow.h"
#include "support/engine_fixture.h"

namespace {

class Hud : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(
            testing_support::BootToTutorial(engine(), [this](int n) { Frames(n); }));
        for (const platform::UiDrawItem& item : platform::EventSystem::Current()->DrawList())
            if (item.graphic->sceneObject().name() == "Start Button") {
                platform::Input::SetPointer(1, item.screenRect.center(), true);
                platform::Input::SetPointer(1, item.screenRect.center(), false);
            }
        Frames(30);
        player = engine().FindObjectOfType<PlayerMovement>();
        progress = engine().FindObjectOfType<LevelProgress>();
        ASSERT_TRUE(player && player->IsRunning());
        ASSERT_NE(progress, nullptr);
    }
    platform::SceneObject* Find(const std::string& name) {
        for (platform::SceneObject* o : engine().AllObjects())
            if (o->IsAlive() && o->name() == name && o->activeInHierarchy())
                return o;
        return nullptr;
    }
    bool OopsShown() { return Find("Oops Label") != nullptr; }
    float FillWidth() {
        auto* fill = Find("Progress Fill")->GetComponent<platform::RectTransform>();
        auto* bar = Find("Progress Bar")->GetComponent<platform::RectTransform>();
        return fill->ScreenRect().width / bar->ScreenRect().width;
    }

    PlayerMovement* player = nullptr;
    LevelProgress* progress = nullptr;
};

TEST_F(Hud, TheLevelAndAProgressThatOnlyFillsTowardsTheFinish) {
    platform::SceneObject* level = Find("Level Label");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetComponent<platform::Text>()->text(), "Level 1");
    // A hold from before the first rope to well after it: the swing carries the hamster on
    // and back, the bar only grows.
    platform::Input::SetPointer(0, {540, 700}, true);
    float last = progress->Fraction();
    EXPECT_LT(last, 0.1f);
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        EXPECT_GE(progress->Fraction(), last);
        last = progress->Fraction();
    }
    EXPECT_GT(last, 0.15f);
    EXPECT_LT(last, 0.6f);
    EXPECT_NEAR(FillWidth(), last, 0.02f);
    EXPECT_FALSE(OopsShown()) << "on the rope, not fallen";
    player->Win();
    Frames(2);
    EXPECT_FLOAT_EQ(progress->Fraction(), 1.0f);
}

TEST_F(Hud, AFallIntoAGapSaysOopsBeforeTheLevelStartsAgain) {
    float shownAt = -1;
    for (int i = 0; i < 60 * 5 && engine().FindObjectOfType<PlayerMovement>() == player; ++i) {
        Frames(1);
        if (shownAt < 0 && OopsShown()) {
            shownAt = platform::Time::time();
            EXPECT_LT(player->transform().position().y, -1.0f) << "shown only below the track";
        }
    }
    ASSERT_NE(engine().FindObjectOfType<PlayerMovement>(), player) << "the level restarted";
    ASSERT_GE(shownAt, 0) << "no word before the restart";
    EXPECT_GE(platform::Time::time() - shownAt, 0.3f) << "shown for a moment at least";
    EXPECT_FALSE(OopsShown()) << "the restarted level starts without it";
}

}  // namespace
