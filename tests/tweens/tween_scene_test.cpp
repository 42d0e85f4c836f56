// Tween components placed in scene files: registration, authored fields and references,
// authored events and the errors of bad values.
#include <gtest/gtest.h>

#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/sdk/service_recorder.h"
#include "support/assets_fixture.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"
#include "tweens/PathTween.h"
#include "tweens/TransformTween.h"

using namespace platform;

namespace {

class TweenSceneTest : public testing_support::AssetsFixture {
  protected:
    // The base fixture is set up first. The recorder is then emptied because its calls are held
    // statically, so one left from an earlier test would break the count of haptics below.
    void SetUp() override {
        AssetsFixture::SetUp();
        ServiceRecorder::Clear();
    }
    bool Load(const std::string& text, std::string& error) { return LoadScene(text, error); }
};

// Follows a chain of authored events through one scene: enabling the rider starts its MoveTween,
// whose onStart executes the PathTween, whose onComplete activates the haptic on another object.
// The PathTween is not authored to run on enable, so a broken link early in the chain also shows
// up as a missing haptic.
TEST_F(TweenSceneTest, AuthoredTweensLoadPlayAndCallTheirEvents) {
    std::string error;
    ASSERT_TRUE(Load(R"({"objects": [
        {"id": "p1", "name": "P1", "position": [0, 0, 4]},
        {"id": "p2", "name": "P2", "position": [4, 0, 4]},
        {"id": "buzz", "name": "Buzz", "components": [{"type": "ActivateHaptic",
            "fields": {"hapticType": 4}}]},
        {"id": "rider", "name": "Rider", "components": [
            {"type": "PathTween", "fields": {"duration": 1, "path": ["p1", "p2"],
             "onComplete": [{"target": "buzz", "component": "ActivateHaptic",
                             "method": "Activate"}]}},
            {"type": "MoveTween", "fields": {"executeOnEnable": true, "duration": 0.5,
             "useLocalSpace": false, "startPosition": {"y": 1}, "endPosition": {"y": 3},
             "onStart": [{"target": "rider", "component": "PathTween", "method": "Execute"}]}}
        ]}
    ]})",
                     error))
        << error;
    SceneObject* rider = engine().Find("Rider");
    ASSERT_NE(rider, nullptr);
    auto* path = rider->GetComponent<PathTween>();
    // The move tween started on enable, and its onStart started the path from (0, 1, 0).
    for (int i = 0; i < 35; ++i)
        engine().Frame(1.0f / 30);
    // 35 frames of 1/30 s are about 1.17 s, enough for the 1 s path and the 0.5 s move that starts
    // it. The rider should then stand at p2, (4, 0, 4). Its y is left unchecked, since the move
    // tween is authored on that axis too.
    EXPECT_TRUE(path->IsCompleted());
    EXPECT_NEAR(rider->transform().position().x, 4, 1e-4f);
    EXPECT_NEAR(rider->transform().position().z, 4, 1e-4f);
    auto haptics = ServiceRecorder::CallsOf("haptics");
    // Exactly one call shows that onComplete fired once, and the assert stops the test before
    // haptics[0] is read from an empty list.
    ASSERT_EQ(haptics.size(), 1u);
    EXPECT_EQ(haptics[0].args["type"], 4);
}

TEST_F(TweenSceneTest, UnknownValuesAndMissingReferencesNameTheFileAndField) {
    struct Case {
        const char* component;
        const char* fields;
        const char* field;
    };
    // Each row holds one bad value: four numbers that must be refused for their enum field, and
    // one reference to an object the scene does not contain.
    const Case cases[] = {
        {"MoveTween", R"({"easeType": 40})", "easeType"},
        {"ScaleTween", R"({"loopType": 7})", "loopType"},
        {"PathTween", R"({"pathType": 2})", "pathType"},
        {"PathTween", R"({"pathMode": 9})", "pathMode"},
        {"TransformTween", R"({"end": "nowhere"})", "end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        std::string error;
        // The pieces join into a one-object scene, for example a component of type MoveTween with
        // fields {"easeType": 40}. Nothing else in it should fail, so the error can be tied to the
        // row's field.
        EXPECT_FALSE(Load(std::string(R"({"objects": [{"name": "X", "components": [{"type": ")") +
                              c.component + R"(", "fields": )" + c.fields + "}]}]}",
                          error));
        EXPECT_NE(error.find("Test.scene.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

}  // namespace
