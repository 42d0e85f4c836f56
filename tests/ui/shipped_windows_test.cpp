#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/di/container.h"
#include "pool/ObjectPool/ObjectPoolController.h"
#include "support/engine_fixture.h"
#include "ui/WindowManager/WindowsController.h"

using namespace platform;
using namespace Brimwell::UserInterfaceManager;

namespace {

class ShippedWindowsTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AssetCache::Clear();
        SceneLoader::ClearCache();
    }
};

TEST_F(ShippedWindowsTest, ControllerTemplateShowsStartAndSwitchesToTheResultWindows) {
    auto* c = DiSystem::SceneContainer().InstantiatePrefabForComponent<WindowsController>(
        PrefabRef{"prefabs/windows/WindowsController.prefab.json", {}});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0) << Log::Entries().back().message;
    ASSERT_TRUE(c->FindWindow("Start") && c->FindWindow("Win") && c->FindWindow("Lose"));
    EXPECT_EQ(c->CurrentWindow(), c->FindWindow("Start"));

    // The game is paused while a result window comes up; the windows animate on real time.
    Time::SetTimeScale(0);
    WindowDataRef win{"data/windows/Win Window.asset.json",
                      AssetCache::Load<WindowData>("data/windows/Win Window.asset.json")};
    c->SetWindow(win, true);
    Frames(20);  // a third of a second: past the 0.25 s close
    EXPECT_FALSE(c->FindWindow("Start")->sceneObject().activeSelf());
    EXPECT_EQ(c->CurrentWindow(), c->FindWindow("Win"));
    Frames(30);
    EXPECT_EQ(c->FindWindow("Win")->sceneObject().GetComponent<Animator>()->currentStateName(),
              "Open");
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(ShippedWindowsTest, PoolTemplateFillsItsEmptyList) {
    auto* pool = DiSystem::SceneContainer()
                     .InstantiatePrefabForComponent<Brimwell::ObjectPool::ObjectPoolController>(
                         PrefabRef{"prefabs/pool/ObjectPoolController.prefab.json", {}});
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->IsInited());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

}  // namespace
