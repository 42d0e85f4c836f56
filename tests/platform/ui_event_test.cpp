/*
 * Feeds pointer input to small UI scenes and checks which handlers run and in what order. A test
 * places elements with the fixture's Element, presses and releases through Click or through Input
 * calls followed by Frames, then compares the outcome with an expected list. Recorder components
 * write to one list at namespace level, while the widget tests collect counts and values through
 * listeners that capture locals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/ui_fixture.h"

using namespace platform;

namespace {

// Shared by the Recorders of a scene, so a comparison covers the order across elements as well as
// the entries themselves. It outlives a test, so SetUp has to empty it.
std::vector<std::string> events;

/// Writes "name.down", "name.up", "name.click" for what it receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
  public:
    void OnPointerDown(const PointerEventData&) override { events.push_back(name() + ".down"); }
    void OnPointerUp(const PointerEventData&) override { events.push_back(name() + ".up"); }
    void OnPointerClick(const PointerEventData&) override { events.push_back(name() + ".click"); }
};

class UiEventTest : public testing_support::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Cleared after the base set-up, so nothing recorded while the scene is built can leak
        // into a test.
        events.clear();
    }
    using Events = std::vector<std::string>;
};

TEST_F(UiEventTest, TopMostElementTakesThePressAndBlocksWhatLiesBelow) {
    // Covers both points pressed below, so silence from it means that something above took the
    // press.
    auto* back = Element("back", {0, 0}, {1080, 1920});
    back->AddComponent<Recorder>();
    auto* front = Element("front", {100, 100}, {200, 200});  // later sibling: drawn on top
    front->AddComponent<Recorder>();
    // Not a child of "back", so the search for a handler up its parents never reaches that
    // Recorder and the press is lost.
    auto* blocker = Element("blocker", {500, 500}, {100, 100});  // takes events, handles none

    Click({150, 150});
    EXPECT_EQ(events, (Events{"front.down", "front.up", "front.click"}));
    events.clear();
    Click({550, 550});
    EXPECT_TRUE(events.empty());
    events.clear();

    // Without raycasting, inactive or disabled, the element lets the press through.
    front->GetComponent<Image>()->SetRaycastTarget(false);
    // Two ways out of the raycast: "front" stays active but stops being a target, and "blocker"
    // goes inactive. Both clicks then fall to "back", which gives six entries.
    blocker->SetActive(false);
    Click({150, 150});
    Click({550, 550});
    EXPECT_EQ(events,
              (Events{"back.down", "back.up", "back.click", "back.down", "back.up", "back.click"}));
}

TEST_F(UiEventTest, HandlersAreFoundOnTheNearestParentAndUpGoesToThePressedElement) {
    auto* panel = Element("panel", {0, 0}, {500, 500});
    panel->AddComponent<Recorder>();
    // Lies at 10 to 110 by 10 to 50 inside the panel, so the press at (20, 20) meets the label
    // first and has to climb to its parent for a handler.
    auto* label = Element("label", {10, 10}, {100, 40}, panel);
    label->AddComponent<Text>()->SetText("x");  // a graphic of its own, no handler
    auto* other = Element("other", {600, 0}, {300, 300});
    other->AddComponent<Recorder>();

    Click({20, 20});
    EXPECT_EQ(events, (Events{"panel.down", "panel.up", "panel.click"}));
    events.clear();
    // Released over another element: the up still goes to the pressed one, nobody clicks.
    Click({20, 20}, {700, 100});
    // "other" has a Recorder too, so an up sent by position instead of to the pressed element
    // would show here as "other.up".
    EXPECT_EQ(events, (Events{"panel.down", "panel.up"}));
    events.clear();
    // Down and up fed between the same two frames still make a click.
    Input::SetPointer({700, 100}, true);
    // The second call comes before any frame has seen the pointer down. Input has to keep both
    // changes, as reading just the latest state would lose the click.
    Input::SetPointer({700, 100}, false);
    Frames(1);
    EXPECT_EQ(events, (Events{"other.down", "other.up", "other.click"}));
}

TEST_F(UiEventTest, HigherSortingOrderCanvasIsOnTop) {
    auto* low = Element("low", {0, 0}, {400, 400});
    low->AddComponent<Recorder>();
    auto* overlayObject = engine().CreateObject("Overlay");
    auto* overlay = overlayObject->AddComponent<Canvas>();
    auto* high = Element("high", {0, 0}, {400, 400}, overlayObject);
    high->AddComponent<Recorder>();

    // Both elements cover the same area, so the canvas order decides. The overlay is created
    // later, and -1 shows that its order counts for more than that; the change to 1 applies with
    // the elements already in place.
    overlay->SetSortingOrder(-1);
    Click({10, 10});
    overlay->SetSortingOrder(1);
    Click({10, 10});
    EXPECT_EQ(events,
              (Events{"low.down", "low.up", "low.click", "high.down", "high.up", "high.click"}));
}

TEST_F(UiEventTest, ButtonClicksOnlyWhileInteractable) {
    auto* o = Element("button", {0, 0}, {200, 100});
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener(this, [&] { ++clicks; });
    Click({50, 50});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Click({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->state(), Selectable::State::Disabled);
    button->SetInteractable(true);
    // Interactable again, so the count stays at 1 because (500, 500) lies outside the 200 x 100
    // button.
    Click({50, 50}, {500, 500});  // dragged off before release
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, SliderFollowsPressAndDragAlongItsRect) {
    // Spans x from 100 to 500. A press at 200 gives (200 - 100) / 400 = 0.25, or 2.5 on the range
    // 0 to 10; 400 gives 7.5; 900 gives 2, held at 1, or 10.
    auto* o = Element("slider", {100, 100}, {400, 50});
    auto* slider = o->AddComponent<Slider>();
    slider->SetRange(0, 10);
    std::vector<float> values;
    slider->onValueChanged.SubscribeOwned(this, [&](float v) { values.push_back(v); });

    Input::SetPointer({200, 120}, true);  // a quarter along
    Frames(1);
    Input::SetPointer({400, 120}, true);  // dragged to three quarters
    Frames(1);
    Input::SetPointer({900, 120}, true);  // past the end: clamped
    Frames(1);
    // Released where the last drag ended: the value does not change, so no fourth event follows.
    Input::SetPointer({900, 120}, false);
    Frames(1);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10.0f}));

    slider->SetWholeNumbers(true);
    slider->SetDirection(SliderDirection::RightToLeft);
    // Emptied after the two settings, so an event raised by changing them would not be counted
    // with the click.
    values.clear();
    Click({190, 120});    // 0.225 from the left is 0.775 of the way: 7.75 rounds to 8
    slider->SetValue(8);  // unchanged: no event
    // Moves the value but leaves the list alone, which is why the list ends at 8 while value()
    // reads 3.
    slider->SetValueWithoutNotify(3);
    EXPECT_EQ(values, (std::vector<float>{8.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 3);
}

TEST_F(UiEventTest, ToggleFlipsOnClickAndReportsTheNewValue) {
    auto* o = Element("toggle", {0, 0}, {100, 100});
    auto* toggle = o->AddComponent<Toggle>();
    std::vector<bool> values;
    toggle->onValueChanged.SubscribeOwned(this, [&](bool v) { values.push_back(v); });
    // The toggle starts off, so the first click reports true and the second false.
    Click({50, 50});
    Click({50, 50});
    toggle->SetIsOn(false);  // already off: no event
    toggle->SetInteractable(false);
    Click({50, 50});
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

TEST_F(UiEventTest, ClickHandlerThatDestroysItsElementEndsThePressCleanly) {
    auto* a = Element("a", {0, 0}, {100, 100});
    auto* button = a->AddComponent<Button>();
    auto* under = Element("under", {0, 0}, {100, 100});
    // Lies under the button but is no raycast target, so once the button is gone the raycast at
    // the end finds nothing.
    under->GetComponent<Image>()->SetRaycastTarget(false);
    int clicks = 0;
    button->onClick.AddListener(this, [&] {
        // Counted before the destroy, because the element takes with it the button whose listener
        // is still running.
        ++clicks;
        engine().DestroyImmediate(a);
    });
    Click({50, 50});
    // Finds no button any more. A second run of the listener would raise the count and destroy "a"
    // twice.
    Click({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Current()->Raycast({50, 50}), nullptr);
}

TEST_F(UiEventTest, PressWithoutPositionLandsAtTheScreenCentreThenWhereThePointerIs) {
    // Spans 500 to 580 by 900 to 1020, so it holds the screen centre (540, 960) but not (10, 10).
    auto* centre = Element("centre", {500, 900}, {80, 120});
    centre->AddComponent<Recorder>();
    Input::SetPointerDown(true);
    Frames(1);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{540, 960}));
    // Release, move and new press all come before the next frame. The release still counts at the
    // centre and completes the click; the new press takes the moved position, where no Recorder
    // lies, so the list stops at three entries.
    Input::SetPointerDown(false);
    Input::SetPointer({10, 10}, false);
    Input::SetPointerDown(true);
    Frames(1);
    EXPECT_EQ(events, (Events{"centre.down", "centre.up", "centre.click"}));
    EXPECT_EQ(Input::pointerPosition(), (Vec2{10, 10}));
}

}  // namespace
