// "Back" and the screens' buttons never leave a player stuck: the direct paths (dances and
// back, pause and back, back where there is no way back), and a long random walk of clicks,
// backs, double clicks, clicks during a window's animation and forced outcomes, after each step
// of which one interactive window is on top and a known button of it leads on towards play.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "app/back_key.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "player/PlayerMovement.h"
#include "support/engine_fixture.h"
#include "ui/WindowManager/WindowsController.h"

namespace {

using Brimwell::UserInterfaceManager::Window;
using Brimwell::UserInterfaceManager::WindowsController;

// The button of each window that leads on towards play.
const std::map<std::string, std::string> kWayOn = {
    {"Start", "Start Button"},     {"Game", "Pause Button"}, {"Pause", "Resume Button"},
    {"Dances", "Close Dances"},    {"Win", "Next Button"},   {"Lose", "Retry Button"},
    {"Settings", "Close Settings"}};

constexpr int kClickPointer = 1;

class BackWalk : public testing_support::EngineFixture {
  protected:
    void StartFreshGame() {
        std::string error;
        ASSERT_TRUE(engine().LoadBuildList(error)) << error;
        ASSERT_TRUE(engine().LoadSceneFileNow("scenes/Boot.scene.json", error)) << error;
        Frames(3);
        Settle();
    }
    WindowsController* Controller() { return engine().FindObjectOfType<WindowsController>(); }
    std::string Current() {
        WindowsController* wc = Controller();
        Window* w = wc ? wc->CurrentWindow() : nullptr;
        return w ? w->sceneObject().name() : "";
    }
    /// Frames until no window plays its close (a second at most).
    void Settle() {
        for (int i = 0; i < 60 && Controller() && Controller()->IsSwitching(); ++i)
            Frames(1);
        Frames(1);
    }
    /// The buttons a player can press now: interactable and on top at their centre.
    std::vector<std::pair<platform::Button*, platform::Vec2>> Pressable() {
        std::vector<std::pair<platform::Button*, platform::Vec2>> out;
        platform::EventSystem* events = platform::EventSystem::Current();
        for (const platform::UiDrawItem& item : events->DrawList()) {
            auto* button = item.graphic->sceneObject().GetComponent<platform::Button>();
            platform::Vec2 at = item.screenRect.center();
            if (button && button->IsInteractable() && events->Raycast(at) == item.graphic)
                out.push_back({button, at});
        }
        return out;
    }
    /// Every button on screen, covered or not (a player may click where one lies).
    std::vector<platform::Vec2> AnyButton() {
        std::vector<platform::Vec2> out;
        for (const platform::UiDrawItem& item : platform::EventSystem::Current()->DrawList())
            if (item.graphic->sceneObject().GetComponent<platform::Button>())
                out.push_back(item.screenRect.center());
        return out;
    }
    void ClickAt(platform::Vec2 at) {
        platform::Input::SetPointer(kClickPointer, at, true);
        platform::Input::SetPointer(kClickPointer, at, false);
        Frames(1);
    }
    bool Click(const std::string& name) {
        for (auto& [button, at] : Pressable())
            if (button->sceneObject().name() == name) {
                ClickAt(at);
                return true;
            }
        return false;
    }
    bool Back() {
        bool pressed = app::PressBack(engine());
        Frames(1);
        return pressed;
    }
    PlayerMovement* Player() { return engine().FindObjectOfType<PlayerMovement>(); }
    bool Playing() {
        return Current() == "Game" && Player() && Player()->IsRunning() && !Player()->IsWin();
    }

    /// One interactive window on top and its way on pressable; what is wrong, or "".
    std::string Stuck() {
        WindowsController* wc = Controller();
        if (!wc)
            return "no window manager";
        Window* current = wc->CurrentWindow();
        if (!current || !current->IsFocus || !current->sceneObject().activeInHierarchy())
            return "no current window shown";
        const std::string id = current->sceneObject().name();
        auto windows = wc->CanvasInstance()->GetComponentsInChildren<Window>();
        int results = 0;
        Window* top = nullptr;
        for (Window* w : windows) {
            const std::string& name = w->sceneObject().name();
            results += name == "Win" || name == "Lose";
            top = w;  // shown ones only: GetComponentsInChildren skips inactive objects
        }
        if (results > 1)
            return "two result windows shown";
        if (top != current)
            return "'" + top->sceneObject().name() + "' is shown over the current '" + id + "'";
        auto way = kWayOn.find(id);
        if (way == kWayOn.end())
            return "unknown window '" + id + "'";
        bool pressable = false;
        for (auto& [button, at] : Pressable())
            pressable = pressable || button->sceneObject().name() == way->second;
        if (!pressable) {
            std::string why;
            for (const platform::UiDrawItem& item : platform::EventSystem::Current()->DrawList())
                if (item.graphic->sceneObject().name() == way->second) {
                    auto* b = item.graphic->sceneObject().GetComponent<platform::Button>();
                    auto* hit = platform::EventSystem::Current()->Raycast(item.screenRect.center());
                    why += std::string(" interactable=") + (b->IsInteractable() ? "1" : "0") +
                           " hit=" + (hit ? hit->sceneObject().name() : "none");
                }
            return "'" + way->second + "' of '" + id + "' cannot be pressed" + why;
        }
        if (id == "Game" && !Playing())
            return "the game window is shown but nothing runs";
        return "";
    }
    /// The known way back to play from wherever the walk stopped.
    void ReturnToPlay() {
        for (int i = 0; i < 8 && !Playing(); ++i) {
            std::string id = Current();
            ASSERT_TRUE(Click(kWayOn.at(id))) << "'" << kWayOn.at(id) << "' on '" << id << "'";
            Frames(40);  // closes, loads of the next scene
            Settle();
        }
        EXPECT_TRUE(Playing()) << "ended on '" << Current() << "'";
    }
};

// The soft-lock a player found: dances, back, then the dances window's own back.
TEST_F(BackWalk, BackClosesWhatHasAWayBackAndNothingElse) {
    StartFreshGame();
    ASSERT_EQ(Current(), "Start");
    EXPECT_FALSE(Back()) << "the start window has no way back";
    Settle();
    EXPECT_EQ(Current(), "Start");
    ASSERT_TRUE(Click("Dances Button"));
    Settle();
    ASSERT_EQ(Current(), "Dances");
    EXPECT_TRUE(Back());
    Settle();
    EXPECT_EQ(Current(), "Start");
    EXPECT_EQ(Stuck(), "");
    ASSERT_TRUE(Click("Start Button"));
    Settle();
    ASSERT_TRUE(Playing());
    EXPECT_TRUE(Back()) << "back pauses the game";
    Settle();
    EXPECT_EQ(Current(), "Pause");
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Back()) << "and back again resumes it";
    Settle();
    EXPECT_TRUE(Playing());
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    // A back while the pause window is still closing does nothing.
    ASSERT_TRUE(Back());
    Settle();
    ASSERT_TRUE(Click("Resume Button"));
    EXPECT_FALSE(Back());
    Settle();
    EXPECT_TRUE(Playing());
    Player()->Die();
    Settle();
    EXPECT_EQ(Current(), "Lose");
    EXPECT_FALSE(Back()) << "the lose window has no way back";
    EXPECT_EQ(Stuck(), "");
}

TEST_F(BackWalk, TenThousandRandomStepsNeverLeaveTheScreenStuck) {
    {
        StartFreshGame();
        std::mt19937 rng(19);
        auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        std::vector<std::string> recent;
        for (int step = 0; step < 10000; ++step) {
            int what = pick(100);
            std::string did;
            if (what < 35) {  // a click on any button a player can press
                auto buttons = Pressable();
                if (!buttons.empty()) {
                    auto& [button, at] = buttons[static_cast<size_t>(pick(int(buttons.size())))];
                    did = "click " + button->sceneObject().name();
                    ClickAt(at);
                }
            } else if (what < 50) {
                did = "back";
                Back();
            } else if (what < 58) {  // a double click
                auto buttons = Pressable();
                if (!buttons.empty()) {
                    auto& [button, at] = buttons[static_cast<size_t>(pick(int(buttons.size())))];
                    did = "double click " + button->sceneObject().name();
                    platform::Vec2 where = at;
                    ClickAt(where);
                    ClickAt(where);
                }
            } else if (what < 72) {  // clicks and backs while a window is animating
                did = "clicks during animation";
                for (int k = 0; k < 3; ++k) {
                    auto any = AnyButton();
                    if (pick(3) == 0 || any.empty())
                        Back();
                    else
                        ClickAt(any[static_cast<size_t>(pick(int(any.size())))]);
                    Frames(pick(8));
                }
            } else if (what < 78) {  // the level's outcome, forced while the game runs
                PlayerMovement* p = Player();
                if (p && p->IsRunning() && !p->IsWin() && platform::Time::timeScale() > 0) {
                    did = pick(2) ? "win" : "lose";
                    if (did == "win")
                        p->Win();
                    else
                        p->Die();
                }
            } else if (what < 86) {  // the finger on the play area
                did = "hold";
                platform::Input::SetPointer(0, {20, 20}, true);
                Frames(1 + pick(25));
                platform::Input::SetPointer(0, {20, 20}, false);
                Frames(1);
            } else {
                did = "wait";
                Frames(1 + pick(45));
            }
            Settle();
            recent.push_back(did.empty() ? "nothing" : did);
            if (recent.size() > 12)
                recent.erase(recent.begin());
            std::string stuck = Stuck();
            if (!stuck.empty()) {
                std::string path;
                for (const auto& r : recent)
                    path += r + "; ";
                FAIL() << "step " << step << ": " << stuck << " after: " << path;
            }
        }
        ReturnToPlay();
    }
}

}  // namespace
