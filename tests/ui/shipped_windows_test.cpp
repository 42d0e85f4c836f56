/*
 * Instantiates the real window controller and object pool prefabs through the scene container and
 * checks that they start without logged errors. The window test then switches from Start to Win
 * with game time stopped and samples the animation at chosen frames, so its steps depend on their
 * order and frame counts. The pool test looks at the state right after instantiation, with no
 * frames run.
 */
#include <gtest/gtest.h>

#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/di/container.h"
#include "platform/ui/rect_transform.h"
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
        // Both caches are static and outlive a single test. Emptying them makes each test read the
        // prefabs and data anew.
        AssetCache::Clear();
        SceneLoader::ClearCache();
    }
};

TEST_F(ShippedWindowsTest, ControllerTemplateShowsStartAndSwitchesToTheResultWindows) {
    auto* c = DiSystem::SceneContainer().InstantiatePrefabForComponent<WindowsController>(
        PrefabRef{"prefabs/windows/WindowsController.prefab.json", {}});
    ASSERT_NE(c, nullptr);
    // The streamed message is evaluated only when the check fails, so Entries().back() is not
    // called on an empty log.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0) << Log::Entries().back().message;
    ASSERT_TRUE(c->FindWindow("Start") && c->FindWindow("Win") && c->FindWindow("Lose"));
    EXPECT_EQ(c->CurrentWindow(), c->FindWindow("Start"));

    // The game is paused while a result window comes up; the windows animate on real time.
    Time::SetTimeScale(0);
    // The reference carries both the asset path and the loaded WindowData.
    WindowDataRef win{"data/windows/Win Window.asset.json",
                      AssetCache::Load<WindowData>("data/windows/Win Window.asset.json")};
    c->SetWindow(win, true);
    Transform* content = c->FindWindow("Win")->transform().Find("Pop/Content");
    ASSERT_NE(content, nullptr);
    Frames(20);  // a third of a second: past the 0.25 s close
    EXPECT_FALSE(c->FindWindow("Start")->sceneObject().activeSelf());
    EXPECT_EQ(c->CurrentWindow(), c->FindWindow("Win"));
    // The result window pops in: it rises and grows into place and is there a moment later.
    Frames(2);
    EXPECT_LT(content->parent()->GetComponent<RectTransform>()->anchoredPosition().y, -1.0f);
    // Another half second lets the pop finish. The exact comparisons require the animation to end
    // on its target values, not merely close to them.
    Frames(30);
    EXPECT_EQ(content->localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(content->parent()->GetComponent<RectTransform>()->anchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(ShippedWindowsTest, PoolTemplateMakesEveryEffectAtStartUp) {
    auto* pool = DiSystem::SceneContainer()
                     .InstantiatePrefabForComponent<Brimwell::ObjectPool::ObjectPoolController>(
                         PrefabRef{"prefabs/pool/ObjectPoolController.prefab.json", {}});
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->IsInited());
    // No frame has run and nothing has been requested from the pool, so these objects come from
    // its own start-up.
    EXPECT_GT(pool->counts().madeAtStart, 0u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

}  // namespace
