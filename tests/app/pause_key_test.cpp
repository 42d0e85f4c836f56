// Escape on the desktop opens the level's pause window over the game, once; a scene without a
// window manager ignores it.
#include <gtest/gtest.h>

#include "app/pause_key.h"
#include "support/engine_fixture.h"
#include "ui/WindowManager/WindowsController.h"

namespace {

using Brimwell::UserInterfaceManager::WindowsController;

class PauseKey : public testing_support::EngineFixture {};

TEST_F(PauseKey, OpensThePauseWindowOnceAndNothingWithoutOne) {
    EXPECT_FALSE(app::OpenPauseWindow(engine())) << "an empty scene has no pause window";
    std::string error;
    ASSERT_TRUE(engine().LoadBuildList(error)) << error;
    ASSERT_TRUE(engine().LoadSceneFileNow("scenes/Level_1.scene.json", error)) << error;
    Frames(5);
    auto* wc = engine().FindObjectOfType<WindowsController>();
    ASSERT_NE(wc, nullptr);
    ASSERT_NE(wc->CurrentWindow(), nullptr);
    EXPECT_NE(wc->CurrentWindow(), wc->FindWindow("Pause"));
    EXPECT_TRUE(app::OpenPauseWindow(engine()));
    Frames(30);
    ASSERT_NE(wc->FindWindow("Pause"), nullptr);
    EXPECT_EQ(wc->CurrentWindow(), wc->FindWindow("Pause"));
    EXPECT_FALSE(app::OpenPauseWindow(engine())) << "already open";
}

}  // namespace
