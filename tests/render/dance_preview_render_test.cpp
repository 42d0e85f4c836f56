// The dances window as drawn over the shipped tutorial: the hamster on its stage is in the
// picture, it moves, and tapping another row changes the dance it plays.
#include <cmath>

#include "economy/DancePreview.h"
#include "platform/core/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "render/render_fixture.h"
#include "support/boot_flow.h"
#include "support/drawn_click.h"

using namespace platform;

namespace {

class DancePreviewRender : public testing_support::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(
            testing_support::BootToTutorial(engine(), [this](int n) { Frames(n); }));
        startWindow = Draw();
        ASSERT_TRUE(Click("Dances Button"));
        Frames(40);  // past the start window's close and the dances window's pop
        preview = engine().FindObjectOfType<DancePreview>();
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview->Character(), nullptr);
        for (SceneObject* o : engine().AllObjects())
            if (o->IsAlive() && o->name() == "Stage" && o->GetComponent<RectTransform>())
                stage = o->GetComponent<RectTransform>()->ScreenRect();
        ASSERT_GT(stage.height, 50);
    }
    /// Presses and releases on the named control as drawn.
    bool Click(const std::string& name) {
        return testing_support::ClickDrawn(name, [this] { Frames(1); });
    }
    /// The stage's pixels as rows from the top: [x0, x1) x [y0, y1).
    struct Box {
        int x0, y0, x1, y1;
    };
    Box StageBox() const {
        return {int(stage.x), int(kHeight - stage.y - stage.height), int(stage.x + stage.width),
                int(kHeight - stage.y)};
    }
    /// The share of the stage's pixels in the hamster's warm fur (red over green over blue).
    double Fur(const Texture2D& t) const {
        const Box b = StageBox();
        int fur = 0, all = 0;
        for (int y = std::max(0, b.y0); y < std::min(t.height, b.y1); ++y)
            for (int x = std::max(0, b.x0); x < std::min(t.width, b.x1); ++x, ++all) {
                const uint8_t* p = &t.pixels[(size_t(y) * t.width + x) * 4];
                fur += p[0] > 150 && p[0] > p[1] + 25 && p[1] > p[2] + 25;
            }
        return all ? double(fur) / all : 0;
    }
    /// Mean difference per channel over the stage, 0..255.
    double Difference(const Texture2D& a, const Texture2D& b) const {
        const Box s = StageBox();
        double sum = 0;
        int n = 0;
        for (int y = std::max(0, s.y0); y < std::min(a.height, s.y1); ++y)
            for (int x = std::max(0, s.x0); x < std::min(a.width, s.x1); ++x)
                for (int c = 0; c < 3; ++c, ++n)
                    sum += std::abs(int(a.pixels[(size_t(y) * a.width + x) * 4 + c]) -
                                    int(b.pixels[(size_t(y) * b.width + x) * 4 + c]));
        return n ? sum / n : 0;
    }
    /// Taps the row and draws the stage `frames` frames later.
    Texture2D DanceOf(const std::string& row, int frames) {
        EXPECT_TRUE(Click(row));
        Frames(frames);
        return Draw();
    }

    Texture2D startWindow;
    DancePreview* preview = nullptr;
    Rect stage;
};

TEST_F(DancePreviewRender, TheDancerIsInThePictureAndMovesThroughItsDance) {
    const Texture2D now = Draw();
    // The hamster takes about a twentieth of the stage, which is wider than it.
    EXPECT_GT(Fur(now), 0.02) << "the hamster stands on the stage";
    EXPECT_LT(Fur(startWindow), 0.01) << "where the start window shows sky";
    Frames(30);
    const Texture2D later = Draw();
    EXPECT_GT(Fur(later), 0.02);
    EXPECT_GT(Difference(now, later), 2.0) << "half a second on, the dance has moved on";
}

TEST_F(DancePreviewRender, TappingAnotherRowChangesTheDance) {
    // Each tap starts its dance over: the same row, the same time later, the same picture.
    const Texture2D kick = DanceOf("Dance Kick", 36);
    const Texture2D wave = DanceOf("Dance Wave", 36);
    const Texture2D kickAgain = DanceOf("Dance Kick", 36);
    EXPECT_LT(Difference(kick, kickAgain), 1.0);
    EXPECT_GT(Difference(kick, wave), 4.0);
    EXPECT_GT(Fur(kick), 0.02);
    EXPECT_GT(Fur(wave), 0.02);
}

}  // namespace
