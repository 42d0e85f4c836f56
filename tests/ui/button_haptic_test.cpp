/*
 * Loads a button with its haptic components from JSON under the test canvas, clicks it through the
 * UI and reads the resulting service calls from ServiceRecorder. Two clicks are made with
 * ButtonHaptic enabled and a third after it is disabled, so two calls are expected.
 */
#include <gtest/gtest.h>

#include "platform/assets/scene_loader.h"
#include "platform/sdk/service_recorder.h"
#include "services/ButtonHaptic.h"
#include "support/ui_fixture.h"

using namespace platform;

namespace {

class ButtonHapticTest : public testing_support::UiFixture {};

TEST_F(ButtonHapticTest, EachClickPlaysTheConfiguredFeedback) {
    // Authored as the game authors it: a button object with its haptic type.
    nlohmann::json file = nlohmann::json::parse(R"({"objects": [{"name": "Haptic Button",
        "components": [{"type": "RectTransform", "fields": {"anchorMin": {"x": 0, "y": 0},
          "anchorMax": {"x": 1, "y": 1}, "sizeDelta": {"x": 0, "y": 0}}}, {"type": "Image"},
          {"type": "Button"}, {"type": "ActivateHaptic", "fields": {"hapticType": 5}},
          {"type": "ButtonHaptic"}]}]})");
    std::vector<SceneObject*> roots;
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadObjects(engine(), file, "button", engine().activeScene().handle,
                                         &canvasObject->transform(), roots, error))
        << error;
    // The loaded objects are made live before any click. Clearing the recorder after that keeps
    // calls made during start-up out of the count.
    engine().MakeLive(roots);
    ServiceRecorder::Clear();
    // The button's anchors run from 0 to 1 with no size delta, so it fills its parent and this
    // point lands on it.
    Click({540, 960});
    Click({540, 960});
    roots[0]->GetComponent<ButtonHaptic>()->SetEnabled(false);
    Click({540, 960});
    auto calls = ServiceRecorder::CallsOf("haptics");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "Feedback");
    EXPECT_EQ(calls[0].args["type"], 5);  // medium impact
    EXPECT_EQ(calls[1].args, calls[0].args);
}

}  // namespace
