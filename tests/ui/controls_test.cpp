/*
 * Exercises UI components on the test canvas with simulated pointer input and chosen screen
 * shapes. Small subclasses of the button, slider and toggle binders store what their callbacks
 * receive, so the tests can compare whole histories after a run of clicks. Other tests check that
 * SafeArea turns the screen's safe rectangle into anchors, and that a scripted press without
 * coordinates lands on a centred button.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/pointer_sink.h"
#include "platform/core/scene_object.h"
#include "platform/ui/screen.h"
#include "support/ui_fixture.h"
#include "ui/WindowManager/AbstractButton.h"
#include "ui/WindowManager/AbstractSlider.h"
#include "ui/WindowManager/AbstractToggle.h"
#include "ui/WindowManager/SafeArea.h"

using namespace platform;
using namespace Brimwell::UserInterfaceManager;

namespace {

class CountingButton : public AbstractButton {
  public:
    int clicks = 0;
    void OnButtonClick() override { ++clicks; }
};
class RecordingSlider : public AbstractSlider {
  public:
    std::vector<float> values;
    void OnValueChanged(float v) override { values.push_back(v); }
};
class RecordingToggle : public AbstractToggle {
  public:
    std::vector<bool> values;
    void OnValueChanged(bool v) override { values.push_back(v); }
};

class ControlsTest : public testing_support::UiFixture {};

TEST_F(ControlsTest, BindersGetTheirControlsEventsOnlyWhileEnabledAndOnceAfterReEnabling) {
    // Each binder adds its control when the object has none.
    auto* button = Element("button", {0, 0}, {100, 100})->AddComponent<CountingButton>();
    auto* slider = Element("slider", {200, 0}, {100, 100})->AddComponent<RecordingSlider>();
    auto* toggle = Element("toggle", {400, 0}, {100, 100})->AddComponent<RecordingToggle>();
    ASSERT_NE(button->GetComponent<Button>(), nullptr);

    // The slider spans x 200 to 300, so a click at 275 gives (275 - 200) / 100 = 0.75.
    auto clickAll = [&] {
        Click({50, 50});
        Click({275, 50});  // three quarters along the slider
        Click({450, 50});
    };
    clickAll();
    button->SetEnabled(false);
    slider->SetEnabled(false);
    toggle->SetEnabled(false);
    Click({50, 50});
    // Moving the slider away from 0.75 also makes the last click there a real change of value.
    Click({225, 50});  // the slider moves to 0.25; its disabled binder hears nothing
    Click({450, 50});
    button->SetEnabled(true);
    slider->SetEnabled(true);
    toggle->SetEnabled(true);
    button->SetEnabled(false);  // a second enable below must not subscribe twice
    button->SetEnabled(true);
    clickAll();

    // One click counts from each clickAll. The click made while disabled adds nothing, and a
    // doubled subscription would push the total past 2.
    EXPECT_EQ(button->clicks, 2);
    EXPECT_EQ(slider->values, (std::vector<float>{0.75f, 0.75f}));
    // The toggle goes on, then off while its binder is disabled, then on again. The unheard change
    // to off is why both recorded values are true.
    EXPECT_EQ(toggle->values, (std::vector<bool>{true, true}));
}

TEST_F(ControlsTest, SafeAreaAnchorsTheElementToTheSafePartOfTheScreen) {
    // The profile is applied before SafeArea is added, so the component finds the notched screen
    // when it starts.
    ASSERT_TRUE(Screen::ApplyProfile("phone-notch"));  // 1170 x 2532, safe from y 102 to 2391
    auto* o = engine().CreateObject("Safe", &canvasObject->transform());
    o->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    o->AddComponent<Brimwell::SafeArea>();
    auto* rt = o->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt->anchorMin().x, 0);
    EXPECT_FLOAT_EQ(rt->anchorMin().y, 102.0f / 2532.0f);
    EXPECT_FLOAT_EQ(rt->anchorMax().x, 1);
    EXPECT_FLOAT_EQ(rt->anchorMax().y, 2391.0f / 2532.0f);
    Rect onScreen = rt->ScreenRect();
    EXPECT_NEAR(onScreen.y, 102, 1e-2f);
    // The height is the distance between the safe edges: 2391 - 102 = 2289 pixels.
    EXPECT_NEAR(onScreen.height, 2289, 1e-2f);
}

TEST_F(ControlsTest, HeadlessScriptPressesReachTheButtonAtTheScreenCentre) {
    auto* button = Element("button", {440, 860}, {200, 200})->AddComponent<CountingButton>();
    // The press and release carry no position. The button covers x 440 to 640 and y 860 to 1060,
    // so its middle is (540, 960), and the frame run afterwards lets the input reach it.
    app::DeliverPointer(true);
    app::DeliverPointer(false);
    Frames(1);
    EXPECT_EQ(button->clicks, 1);
}

}  // namespace
