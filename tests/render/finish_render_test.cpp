// The finish of the shipped tutorial as drawn: the horizon stays level while the finish camera
// swings round, the finish character is in the picture soon after the win, and the picture
// keeps moving.
#include <algorithm>
#include <cmath>
#include <vector>

#include "level/HamsterController.h"
#include "level/WinnableTile.h"
#include "platform/core/scene_object.h"
#include "platform/render/shape_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "player/PlayerMovement.h"
#include "render/render_fixture.h"
#include "support/boot_flow.h"

using namespace platform;

namespace {

class FinishRender : public testing_support::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(
            testing_support::StartTheTutorialRun(engine(), [this](int n) { Frames(n); }));
        character = engine().FindObjectOfType<HamsterController>();
        ASSERT_NE(character, nullptr);
        ASSERT_NO_FATAL_FAILURE(testing_support::WinNow(engine()));
    }
    static const uint8_t* Pixel(const Texture2D& t, int x, int y) {
        return &t.pixels[(size_t(y) * t.width + x) * 4];
    }
    /// The row (from the top) where the ground begins in the columns [x0, x1): per column the
    /// first grass-green pixel under the sky, the median over the columns (confetti and the
    /// window's titles fall out). -1 when a column finds no ground.
    static int GroundLine(const Texture2D& t, int x0, int x1) {
        std::vector<int> rows;
        for (int x = x0; x < x1; ++x) {
            int row = -1;
            for (int y = 0; y < t.height && row < 0; ++y) {
                const uint8_t* p = Pixel(t, x, y);
                if (p[1] > p[0] + 15 && p[1] > p[2] + 15)
                    row = y;
            }
            if (row < 0)
                return -1;
            rows.push_back(row);
        }
        std::nth_element(rows.begin(), rows.begin() + rows.size() / 2, rows.end());
        return rows[rows.size() / 2];
    }
    /// Share of the pixels that differ by more than 24 in some channel.
    static double Changed(const Texture2D& a, const Texture2D& b) {
        int changed = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const uint8_t *p = Pixel(a, x, y), *q = Pixel(b, x, y);
                bool d = false;
                for (int c = 0; c < 3; ++c)
                    d = d || std::abs(int(p[c]) - int(q[c])) > 24;
                changed += d;
            }
        return double(changed) / (a.width * a.height);
    }
    /// The picture as drawn, and the share of it that the finish character takes: what changes
    /// when its looks are left out.
    double CharacterShare(Texture2D* drawn = nullptr) {
        const Texture2D with = Draw();
        auto looks = character->sceneObject().GetComponentsInChildren<ShapeRenderer>();
        for (ShapeRenderer* r : looks)
            r->SetEnabled(false);
        const Texture2D without = Draw();
        for (ShapeRenderer* r : looks)
            r->SetEnabled(true);
        if (drawn)
            *drawn = with;
        return Changed(with, without);
    }

    HamsterController* character = nullptr;
};

TEST_F(FinishRender, TheHorizonStaysLevelWhileTheCameraSwingsRound) {
    Frames(90);  // past the camera's blend to the finish
    const int left0 = kWidth / 20, left1 = kWidth / 4, right0 = kWidth * 3 / 4,
              right1 = kWidth * 19 / 20;
    const double span = (right0 + right1) / 2.0 - (left0 + left1) / 2.0;
    for (int second = 0; second < 6; ++second) {
        SCOPED_TRACE(std::to_string(1.5 + second) + " s after the win");
        const Texture2D t = Draw();
        const int left = GroundLine(t, left0, left1), right = GroundLine(t, right0, right1);
        ASSERT_GE(left, 0) << "ground under the sky on the left";
        ASSERT_GE(right, 0) << "and on the right";
        EXPECT_LT(std::max(left, right), kHeight * 3 / 4) << "the horizon is in the picture";
        EXPECT_LT(std::fabs(right - left) / span, 0.03)
            << "the ground's line rises " << right - left << " px across " << span << " px";
        Frames(60);
    }
}

TEST_F(FinishRender, TheCharacterIsUpSoonAfterTheWinAndThePictureKeepsMoving) {
    Frames(72);  // 1.2 s: the camera's blend is over
    EXPECT_GT(CharacterShare(), 0.03) << "the character stands in the picture";
    Texture2D before;
    CharacterShare(&before);
    for (int second = 0; second < 4; ++second) {
        SCOPED_TRACE(std::to_string(2.2 + second) + " s after the win");
        Frames(60);
        Texture2D now;
        EXPECT_GT(CharacterShare(&now), 0.03);
        EXPECT_GT(Changed(before, now), 0.02) << "a second on, the picture has moved on";
        before = now;
    }
}

}  // namespace
