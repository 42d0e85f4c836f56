// Input scripts as editors write them (Windows line ends, presses and clicks at one time) and
// the clicks they make: only on an active, interactable button, never moving the finger.
#include <gtest/gtest.h>

#include "app/input_script.h"
#include "app/ui_click.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "support/ui_fixture.h"

namespace {

/// "d@1" for a press at 1 s, "u@1" for a lift, "click Name@1" for a click.
std::vector<std::string> Events(const std::vector<app::PointerEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        std::ostringstream s;
        s << (e.click.empty() ? (e.down ? "d" : "u") : "click " + e.click) << "@" << e.time << ":"
          << e.line;
        out.push_back(s.str());
    }
    return out;
}

TEST(ScriptLines, WindowsLineEndsAndEqualTimesReadAsWritten) {
    struct Case {
        const char* text;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"0.5 down\r\n1 up\r\n", {"d@0.5:1", "u@1:2"}},
        {"# hold\r\n\r\n1 click Next Button\r\n2 down # late\r\n",
         {"click Next Button@1:3", "d@2:4"}},
        {"1 click Next Button \t\r\n", {"click Next Button@1:1"}},
        // A press, a click and a lift at one time keep their order, a click on either side.
        {"1 down\n1 click Pause Button\n1 up\n", {"d@1:1", "click Pause Button@1:2", "u@1:3"}},
        {"1 click A\n1 click B\n1 down\n", {"click A@1:1", "click B@1:2", "d@1:3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto events = app::ParseInputScript(c.text, "s", error);
        ASSERT_TRUE(events) << error;
        EXPECT_EQ(Events(*events), c.events);
    }
    // Just before the line above is going back, after a click as after a press.
    for (const char* text : {"1 click A\n0.999 down\n", "1 down\n0.999 click A\n",
                             "1 click A\n0.999 click B\n", "1 up\r\n0.999 down\r\n"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(app::ParseInputScript(text, "s", error));
        EXPECT_EQ(error, "s:2: time 0.999 goes back before the line above");
    }
    std::string error;
    EXPECT_FALSE(app::ParseInputScript("1 down up\r\n", "s", error));
    EXPECT_EQ(error, "s:1: unexpected 'up' after 'down'");
    EXPECT_FALSE(app::ParseInputScript("1 click \r\n", "s", error));
    EXPECT_EQ(error, "s:1: 'click' needs the name of a button");
}

class ScriptClick : public testing_support::UiFixture {
  protected:
    platform::Button* MakeButton(const std::string& name, platform::Vec2 at) {
        auto* button = Element(name, at, {200, 100})->AddComponent<platform::Button>();
        button->onClick.AddListener(this, [this, name] { clicked.push_back(name); });
        return button;
    }
    std::vector<std::string> clicked;
};

// Only an active, interactable button of the name is clicked: a disabled one or one whose
// object is hidden is as good as none, and another of the name that can be pressed is.
TEST_F(ScriptClick, OnlyAnActiveInteractableButtonOfTheNameIsClicked) {
    auto* disabled = MakeButton("Next Button", {100, 100});
    auto* hidden = MakeButton("Retry Button", {100, 300});
    MakeButton("Other", {100, 500});
    Frames(1);
    disabled->SetInteractable(false);
    hidden->sceneObject().SetActive(false);
    for (const char* name : {"Next Button", "Retry Button", "Missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(app::ClickButton(name));
        Frames(2);
    }
    EXPECT_TRUE(clicked.empty());

    auto* second = MakeButton("Next Button", {500, 100});
    Frames(1);
    EXPECT_TRUE(app::ClickButton("Next Button"));
    Frames(2);
    EXPECT_EQ(clicked, std::vector<std::string>{"Next Button"});
    second->SetInteractable(false);
    disabled->SetInteractable(true);
    clicked.clear();
    EXPECT_TRUE(app::ClickButton("Next Button"));
    Frames(2);
    EXPECT_EQ(clicked, std::vector<std::string>{"Next Button"});
}

// A click while the finger is held leaves the finger down where it is: the hamster keeps its
// grip through a pause button pressed by the script.
TEST_F(ScriptClick, AClickWhileTheFingerIsHeldLeavesItDown) {
    MakeButton("Pause Button", {800, 1700});
    platform::Input::SetPointer({300, 400}, true);
    Frames(2);
    ASSERT_TRUE(platform::Input::GetPointer(0));
    EXPECT_TRUE(app::ClickButton("Pause Button"));
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        EXPECT_TRUE(platform::Input::GetPointer(0)) << frame;
        EXPECT_FALSE(platform::Input::GetPointerUp(0)) << frame;
        EXPECT_EQ(platform::Input::pointerPosition(0).x, 300);
        EXPECT_EQ(platform::Input::pointerPosition(0).y, 400);
    }
    EXPECT_EQ(clicked, std::vector<std::string>{"Pause Button"});
}

}  // namespace
