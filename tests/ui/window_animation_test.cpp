#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/assets/component_registration.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "ui/WindowManager/IWindowTween.h"
#include "ui/WindowManager/OpenWindowButton.h"
#include "ui/WindowManager/TweenAnimationWindow.h"
#include "window_fixture.h"

using namespace platform;
using namespace Brimwell::UserInterfaceManager;

namespace {

std::vector<std::string> played;

/// A window tween that takes `frames` frames and writes "<object>:open" / "<object>:close".
class FakeTween : public Component, public IWindowTween {
  public:
    int frames = 3;
    void Execute(bool straight) override {
        played.push_back(name() + (straight ? ":open" : ":close"));
        left = frames;
        completed = frames == 0;
    }
    bool IsCompleted() const override { return completed; }
    void OnFrame() override {
        if (left > 0 && --left == 0)
            completed = true;
    }
    template <class V>
    void Reflect(V& v) {
        v("frames", frames);
    }

  private:
    int left = 0;
    bool completed = false;
};

class WindowAnimationTest : public testing_support::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        platform::RegisterComponent<FakeTween>("FakeTween");
        played.clear();
        Prefab(
            "Tweened",
            R"([{"type": "Window"}, {"type": "TweenAnimationWindow", "fields": {"tweens": ["root"]}},
                   {"type": "FakeTween", "fields": {"frames": 3}}])");
        Prefab(
            "Empty",
            R"([{"type": "Window"}, {"type": "TweenAnimationWindow", "fields": {"tweens": []}}])");
    }
    static std::string State(Window* w) {
        return std::string(w->sceneObject().activeSelf() ? "shown" : "hidden") +
               (w->IsFocus ? " focused" : "");
    }
    using Played = std::vector<std::string>;
};

TEST_F(WindowAnimationTest, ClosingWaitsForTheTweensThenSwitchesAndOpensTheNext) {
    auto a = Data("A", "A", "Tweened");
    auto b = Data("B", "B", "Tweened");
    auto* c = Controller(a, "[\"" + b + "\"]", true);
    ASSERT_NE(c, nullptr);
    Window* wa = c->FindWindow("A");
    Window* wb = c->FindWindow("B");
    // Made active, each window opened once under its template's name before it was named and
    // hidden; showing the first window opened it again.
    EXPECT_EQ(played, (Played{"TweenedWindow:open", "A:open", "TweenedWindow:open"}));

    played.clear();
    c->SetWindow(Load(b), true);
    EXPECT_EQ(played, (Played{"A:close"}));
    Frames(2);
    EXPECT_EQ(State(wa), "shown focused");
    EXPECT_EQ(State(wb), "hidden");
    Frames(1);
    EXPECT_EQ(State(wa), "hidden");
    EXPECT_EQ(State(wb), "shown focused");
    EXPECT_EQ(played, (Played{"A:close", "B:open"}));

    // Closing the current window onto itself hides it and opens it again, still focused.
    played.clear();
    c->SetWindow(Load(b), true);
    Frames(3);
    EXPECT_EQ(played, (Played{"B:close", "B:open"}));
    EXPECT_EQ(State(wb), "shown focused");
}

TEST_F(WindowAnimationTest, LaterRequestDuringACloseWins) {
    auto a = Data("A", "A", "Tweened");
    auto b = Data("B", "B", "Tweened");
    auto d = Data("D", "D", "Tweened");
    auto* c = Controller(a, "[\"" + b + "\", \"" + d + "\"]", true);
    c->SetWindow(Load(b), true);
    c->SetWindow(Load(d), false);  // overwrites the target before A's close ends
    Frames(3);
    EXPECT_EQ(c->CurrentWindow(), c->FindWindow("D"));
    // needClose was overwritten too: A stays on screen, without focus.
    EXPECT_EQ(State(c->FindWindow("A")), "shown");
    EXPECT_EQ(State(c->FindWindow("B")), "hidden");
}

TEST_F(WindowAnimationTest, EmptyTweenWindowClosesOnTheRoutinesFirstTestNotInsideTheCall) {
    auto e = Data("E", "E", "Empty");
    auto* c = Controller(e, "[]", false);
    Window* w = c->FindWindow("E");
    int calls = 0;
    w->CloseWindow([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    w->CloseWindow(nullptr);  // plays the close, calls nothing
    Frames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(WindowAnimationTest, OpenWindowButtonSwitchesAndCannotBeClickedTwiceDuringTheClose) {
    auto target = Data("Target", "Target", "Tweened");
    // The button sits on an inactive child, reached by the controller all the same.
    Prefab("Menu",
           R"([{"type": "Window"}, {"type": "TweenAnimationWindow", "fields": {"tweens": ["root"]}},
               {"type": "FakeTween", "fields": {"frames": 3}}])",
           R"({"id": "open", "name": "Open", "parent": "root", "active": false, "components": [
                {"type": "RectTransform", "fields": {"anchorMin": {"x": 0, "y": 0},
                  "anchorMax": {"x": 1, "y": 1}, "sizeDelta": {"x": 0, "y": 0}}},
                {"type": "Image"}, {"type": "Button"},
                {"type": "OpenWindowButton", "fields": {"window": ")" +
               target + R"(", "closeCurrentWindow": true}}]})");
    auto menu = Data("Menu", "Menu", "Menu");
    auto* c = Controller(menu, "[\"" + target + "\"]", false);
    Window* wm = c->FindWindow("Menu");
    auto* open = wm->transform().Find("Open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->sceneObject().GetComponent<OpenWindowButton>()->Controller(), c);
    open->sceneObject().SetActive(true);
    Frames(1);
    played.clear();

    for (int i = 0; i < 2; ++i) {  // the second press lands while the menu is closing
        Input::SetPointer({540, 960}, true);
        Input::SetPointer({540, 960}, false);
        Frames(1);
    }
    // One switch: the target is made on this first request, then the menu closes, once.
    EXPECT_EQ(played, (Played{"TweenedWindow:open", "Menu:close"}));
    EXPECT_FALSE(open->sceneObject().GetComponent<Button>()->interactable());
    Frames(2);
    EXPECT_EQ(State(c->FindWindow("Target")), "shown focused");
    EXPECT_EQ(State(wm), "hidden");

    // Shown again, the button takes clicks again.
    c->SetWindow(Load(menu), false);
    EXPECT_TRUE(open->sceneObject().GetComponent<Button>()->interactable());
}

TEST_F(WindowAnimationTest, GameTweenComponentsOpenAndCloseATweenWindow) {
    // A panel that slides in from below in 0.5 s and back out the same way.
    Prefab("Sliding", R"([{"type": "Window"}, {"type": "RectTransform"},
        {"type": "TweenAnimationWindow", "fields": {"tweens": [{"object": "root", "component": "MoveAnchoredTween"}]}},
        {"type": "MoveAnchoredTween", "fields": {"duration": 0.5, "ignoreTimeScale": true,
          "startPosition": {"x": 0, "y": -1000}, "endPosition": {"x": 0, "y": 0}}}])");
    auto a = Data("A", "A", "Sliding");
    auto b = Data("B", "B", "Plain");
    auto* c = Controller(a, "[\"" + b + "\"]", false);
    Window* wa = c->FindWindow("A");
    auto* rect = wa->sceneObject().GetComponent<RectTransform>();
    Frames(40);
    EXPECT_NEAR(rect->anchoredPosition().y, 0, 1e-3f);

    Time::SetTimeScale(0);  // the tween ignores the time scale
    c->SetWindow(Load(b), true);
    Frames(15);
    EXPECT_LT(rect->anchoredPosition().y, -100);
    EXPECT_EQ(State(wa), "shown focused");
    Frames(20);
    EXPECT_NEAR(rect->anchoredPosition().y, -1000, 1e-3f);
    EXPECT_EQ(State(wa), "hidden");
    EXPECT_EQ(State(c->FindWindow("B")), "shown focused");
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

// Asked to close while an opening it may not interrupt still plays, the tween refuses to play
// backward: it finishes opening, and the window switches then, with no closing animation.
TEST_F(WindowAnimationTest, AnUninterruptibleOpeningFinishesThenTheWindowCloses) {
    Prefab("Stubborn", R"([{"type": "Window"}, {"type": "RectTransform"},
        {"type": "TweenAnimationWindow", "fields": {"tweens": [{"object": "root", "component": "MoveAnchoredTween"}]}},
        {"type": "MoveAnchoredTween", "fields": {"duration": 0.5, "canBeInterrupted": false,
          "startPosition": {"x": 0, "y": -1000}, "endPosition": {"x": 0, "y": 0}}}])");
    auto a = Data("A", "A", "Stubborn");
    auto b = Data("B", "B", "Plain");
    auto* c = Controller(a, "[\"" + b + "\"]", false);
    Window* wa = c->FindWindow("A");
    auto* rect = wa->sceneObject().GetComponent<RectTransform>();
    Frames(6);  // a fifth of the way up
    ASSERT_LT(rect->anchoredPosition().y, -500);
    c->SetWindow(Load(b), true);
    bool reachedTop = false;
    float lowestAfterTop = 0;
    int frames = 0;
    while (State(wa) != "hidden" && frames++ < 120) {
        Frames(1);
        float y = rect->anchoredPosition().y;
        reachedTop = reachedTop || y > -1e-3f;
        if (reachedTop)
            lowestAfterTop = std::min(lowestAfterTop, y);
    }
    EXPECT_TRUE(reachedTop) << "the opening was cut short";
    EXPECT_NEAR(lowestAfterTop, 0, 1e-3f) << "it played a close";
    EXPECT_LT(frames, 40) << "the switch waited for a closing animation";
    EXPECT_EQ(State(wa), "hidden");
    EXPECT_EQ(State(c->FindWindow("B")), "shown focused");
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(WindowAnimationTest, AnimatorWindowOpensByItsBoolAndClosesAfterRealTime) {
    Prefab("Animated",
           R"([{"type": "Window"}, {"type": "AnimationWindow", "fields": {"closeAnimTime": 0.5}},
                          {"type": "Animator", "fields": {"builtinController": "Window", "updateMode": 1}}])");
    Prefab("Instant",
           R"([{"type": "Window"}, {"type": "Animator", "fields": {"builtinController": "Window"}},
                         {"type": "AnimationWindow"}])");
    auto a = Data("A", "A", "Animated");
    auto b = Data("B", "B", "Instant");
    auto* c = Controller(a, "[\"" + b + "\"]", true);
    Window* wa = c->FindWindow("A");
    Window* wb = c->FindWindow("B");
    auto* animA = wa->sceneObject().GetComponent<Animator>();
    EXPECT_TRUE(animA->GetBool("IsOpen"));
    Frames(30);
    EXPECT_EQ(animA->currentStateName(), "Open");

    // The game is paused: the close still ends after half a second of real time.
    Time::SetTimeScale(0);
    c->SetWindow(Load(b), true);
    EXPECT_FALSE(animA->GetBool("IsOpen"));
    Frames(29);
    EXPECT_EQ(State(wa), "shown focused");
    Frames(2);
    EXPECT_EQ(State(wa), "hidden");
    EXPECT_EQ(State(wb), "shown focused");
    EXPECT_TRUE(wb->sceneObject().GetComponent<Animator>()->GetBool("IsOpen"));

    // A close time of 0 still waits for the routine: never inside CloseWindow.
    int calls = 0;
    wb->CloseWindow([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

}  // namespace
