/*
 * Checks that PlayerInput elements turn presses and lifts into static events shared by all
 * elements, whichever element or finger they come from and whether or not a test has subscribed.
 */
#include "platform/core/scene_object.h"
#include "player/PlayerInput.h"
#include "support/engine_fixture.h"

namespace {

class Input : public testing_support::EngineFixture {};

TEST_F(Input, PressWithoutListenersIsHarmless) {
    auto* input = engine().CreateObject("Play Area")->AddComponent<PlayerInput>();
    input->OnPointerDown();
    input->OnPointerUp();
    EXPECT_EQ(PlayerInput::onPointerDown.ListenerCount(), 1u);  // the do-nothing handler
}

TEST_F(Input, EveryElementRaisesTheSharedEventsInSubscriptionOrder) {
    auto* a = engine().CreateObject("A")->AddComponent<PlayerInput>();
    auto* b = engine().CreateObject("B")->AddComponent<PlayerInput>();
    std::vector<std::string> heard;
    int first = 0, second = 0;
    // The two integers are never read; their addresses serve as owner keys for the subscriptions.
    PlayerInput::onPointerDown.SubscribeOwned(&first, [&] { heard.push_back("first down"); });
    PlayerInput::onPointerDown.SubscribeOwned(&second, [&] { heard.push_back("second down"); });
    PlayerInput::onPointerUp.SubscribeOwned(&first, [&] { heard.push_back("up"); });
    a->OnPointerDown(platform::PointerEventData{});
    platform::PointerEventData finger;
    finger.pointerId = 1;  // a second finger: the pointer data plays no part
    b->OnPointerDown(finger);
    b->OnPointerUp(finger);  // no count of pointers: any lift raises up
    // Two presses, on different elements, each reach both listeners in the order they subscribed,
    // which gives four entries; the single lift adds the fifth.
    EXPECT_EQ(heard, (std::vector<std::string>{"first down", "second down", "first down",
                                               "second down", "up"}));
}

}  // namespace
