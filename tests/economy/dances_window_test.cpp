// The shipped dances window, through the shipped window manager: a row per dance with its
// price and state, buying and choosing by clicks, and the counter flashing red when short.
#include <gtest/gtest.h>

#include "economy/CurrencyView.h"
#include "economy/DancesList.h"
#include "economy_fixture.h"
#include "platform/animation/animator.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/log.h"
#include "platform/di/container.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "ui/WindowManager/WindowsController.h"

namespace {

using Brimwell::UserInterfaceManager::WindowData;
using Brimwell::UserInterfaceManager::WindowDataRef;
using Brimwell::UserInterfaceManager::WindowsController;
using platform::AssetCache;

class DancesWindowTest : public economy_test::EconomyFixture {
  protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        AssetCache::Clear();
        platform::SceneLoader::ClearCache();
        controller =
            platform::DiSystem::SceneContainer().InstantiatePrefabForComponent<WindowsController>(
                {"prefabs/windows/WindowsController.prefab.json", {}});
        ASSERT_NE(controller, nullptr);
    }
    void Show(const std::string& asset) {
        WindowDataRef data{asset, AssetCache::Load<WindowData>(asset)};
        controller->SetWindow(data, true);
        Frames(40);  // the last window's close and the new one's opening
    }
    platform::SceneObject& Object(const std::string& name) {
        // Hidden buttons included.
        for (platform::SceneObject* o : engine().AllObjects())
            if (o->name() == name)
                return *o;
        ADD_FAILURE() << "no object " << name;
        return *engine().AllObjects().front();
    }
    std::string Label(const std::string& row, const std::string& child) {
        return Object(row)
            .transform()
            .Find(child)
            ->sceneObject()
            .GetComponent<platform::Text>()
            ->text();
    }
    platform::Rect Rect(const std::string& name) {
        return Object(name).GetComponent<platform::RectTransform>()->ScreenRect();
    }
    /// Presses and releases the pointer on the middle of the named element.
    void Click(const std::string& name) {
        auto centre = Object(name).GetComponent<platform::RectTransform>()->ScreenRect().center();
        platform::Input::SetPointer(centre, true);
        Frames(1);
        platform::Input::SetPointer(centre, false);
        Frames(1);
    }
    CurrencyView& Counter() {
        return *controller->FindWindow("Dances")->GetComponentInChildren<CurrencyView>();
    }

    WindowsController* controller = nullptr;
};

TEST_F(DancesWindowTest, ListsTheDancesAndBuysAndChoosesByClicks) {
    SetNuts(30);
    Show("data/windows/Dances Window.asset.json");
    ASSERT_EQ(controller->CurrentWindow(), controller->FindWindow("Dances"));
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0) << LogText();
    EXPECT_EQ(Counter().GetComponent<platform::Text>()->text(), "30");

    struct Row {
        const char* name;
        const char* cost;
        const char* state;
    };
    const Row rows[] = {{"Dance Wave", "Free", "Chosen"},
                        {"Dance Bounce", "25 nuts", "Locked"},
                        {"Dance Twist", "50 nuts", "Locked"},
                        {"Dance Kick", "100 nuts", "Locked"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Label(r.name, "Name"), std::string(r.name).substr(6));
        EXPECT_EQ(Label(r.name, "Cost"), r.cost);
        EXPECT_EQ(Label(r.name, "State"), r.state);
    }
    // The rows stand one below the other (screen y grows upward), on screen and clear of the
    // close button.
    float ceiling = static_cast<float>(platform::Screen::height());
    const platform::Rect close = Rect("Close Dances");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const platform::Rect row = Rect(r.name);
        EXPECT_LE(row.y + row.height, ceiling);
        EXPECT_GE(row.y, close.y + close.height);
        EXPECT_GE(row.x, 0);
        EXPECT_LE(row.x + row.width, platform::Screen::width());
        ceiling = row.y;
    }
    EXPECT_FALSE(Object("Buy Wave").activeSelf());
    EXPECT_FALSE(Object("Choose Bounce").activeSelf());
    // A price the balance covers shows "Buy"; one it does not is greyed and says what is
    // missing, following the balance.
    auto face = [&](const std::string& b) { return Object(b).GetComponent<platform::Image>(); };
    EXPECT_EQ(Label("Buy Bounce", "Label"), "Buy");
    EXPECT_EQ(Label("Buy Twist", "Label"), "20 more nuts");
    EXPECT_EQ(Label("Buy Kick", "Label"), "70 more nuts");
    EXPECT_GT(face("Buy Bounce")->color().g, face("Buy Bounce")->color().r + 0.2f) << "green";
    const platform::Color grey = face("Buy Twist")->color();
    EXPECT_NEAR(grey.r, grey.g, 0.05f);
    EXPECT_NEAR(grey.g, grey.b, 0.05f);

    // Short of nuts: nothing bought, the counter turns red.
    Click("Buy Twist");
    EXPECT_EQ(Currency::GetValue(CurrencyType::Nuts), 30);
    EXPECT_EQ(Label("Dance Twist", "State"), "Locked");
    EXPECT_EQ(Counter().GetComponent<platform::Text>()->color(), platform::Color::Red());
    Frames(30);
    EXPECT_EQ(Counter().GetComponent<platform::Text>()->color(), platform::Color::White());

    Click("Buy Bounce");
    EXPECT_EQ(Currency::GetValue(CurrencyType::Nuts), 5);
    EXPECT_EQ(Label("Buy Twist", "Label"), "45 more nuts");
    EXPECT_EQ(Counter().GetComponent<platform::Text>()->text(), "5");
    EXPECT_EQ(Label("Dance Bounce", "State"), "Owned");
    EXPECT_FALSE(Object("Buy Bounce").activeSelf());
    EXPECT_TRUE(Object("Choose Bounce").activeSelf());

    Click("Choose Bounce");
    EXPECT_EQ(GameSaver::Save()->ChoosenDance, 1);
    EXPECT_EQ(Label("Dance Bounce", "State"), "Chosen");
    EXPECT_EQ(Label("Dance Wave", "State"), "Owned");
    Click("Choose Wave");
    EXPECT_EQ(GameSaver::Save()->ChoosenDance, 0);

    // Back to the start window; shown again, the rows read the save afresh.
    Click("Close Dances");
    Frames(30);
    EXPECT_EQ(controller->CurrentWindow(), controller->FindWindow("Start"));
    GameSaver::Save()->ChoosenDance = 1;
    Show("data/windows/Dances Window.asset.json");
    EXPECT_EQ(Label("Dance Bounce", "State"), "Chosen");
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0);
}

}  // namespace
