// What the program hands the renderer: the focus a camera-less view looks at, and a frame whose
// labels are still text (the backend's font lays them out).
#include <gtest/gtest.h>

#include "app/frame_view.h"
#include "platform/core/transform.h"
#include "platform/render/frame_builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class FrameView : public testing_support::EngineFixture {
  protected:
    // Gives the object a tag and a position, which is what the focus test tells its parts apart
    // by. The pointer comes back so a test can change the object further, as the focus test does
    // when it switches one part off.
    SceneObject* At(const char* tag, Vec3 p) {
        SceneObject* o = engine().CreateObject("Part");
        o->SetTag(tag);
        o->transform().SetPosition(p);
        return o;
    }
};

// The two active ragdoll parts average to (1, 2, 3). Counting the untagged object would pull x to
// 34, and counting the inactive part would pull it to -16, so either slip shows.
TEST_F(FrameView, FocusIsTheAverageOfTheActiveRagdollParts) {
    EXPECT_FALSE(app::HamsterFocus(engine())) << "no hamster, no focus";
    At("Ragdoll", {0, 1, 2});
    At("Ragdoll", {2, 3, 4});
    At("Untagged", {100, 100, 100});
    At("Ragdoll", {-50, 0, 0})->SetActive(false);
    auto focus = app::HamsterFocus(engine());
    ASSERT_TRUE(focus);
    EXPECT_FLOAT_EQ(focus->x, 1);
    EXPECT_FLOAT_EQ(focus->y, 2);
    EXPECT_FLOAT_EQ(focus->z, 3);
}

TEST_F(FrameView, WithoutACameraTheViewLooksAtTheGivenFocus) {
    const Vec3 offset{3.5f, 3.0f, -6.5f};
    struct Case {
        std::optional<Vec3> focus;
        Vec3 lookedAt;
    } cases[] = {{Vec3{4, 0.5f, 20}, {4, 0.5f, 20}}, {std::nullopt, {0, 1, 0}}};
    // The camera keeps the same offset from whatever it looks at. Focus (4, 0.5, 20) puts it at
    // (7.5, 3.5, 13.5). With no focus the view falls back to (0, 1, 0), so it stands at (3.5, 4,
    // -6.5).
    for (const Case& c : cases) {
        render::FrameDrawList frame = render::BuildFrame(engine(), 100, 100, c.focus);
        Vec3 d = frame.camera.position - (c.lookedAt + offset);
        EXPECT_LT(d.Length(), 1e-4f) << c.lookedAt.z;
    }
}

TEST_F(FrameView, ALabelCrossesAsItsTextNotAsGlyphs) {
    auto* c = engine().CreateObject("Canvas");
    // Constant pixel size keeps canvas units equal to pixels, so 10, 200 and the font size 32 come
    // through unscaled in the 300 by 300 frame.
    c->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    auto* o = engine().CreateObject("Label", &c->transform());
    o->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50});
    auto* t = o->AddComponent<Text>();
    t->SetText("Level 1");
    t->SetFontSize(32);
    t->SetAlignment(TextAlignment::MiddleCenter);
    t->SetColor({1, 1, 1, 1});
    render::FrameDrawList frame = render::BuildFrame(engine(), 300, 300);
    ASSERT_EQ(frame.ui.size(), 1u);
    const render::UiQuad& label = frame.ui[0];
    EXPECT_EQ(label.text, "Level 1");
    EXPECT_EQ(label.textPixels, 32);
    EXPECT_EQ(label.alignment, TextAlignment::MiddleCenter);
    EXPECT_FLOAT_EQ(label.x, 10);
    EXPECT_FLOAT_EQ(label.width, 200);
    EXPECT_TRUE(label.texture.empty());
}

}  // namespace
