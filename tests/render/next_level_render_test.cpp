// The next level's start window as drawn right after Next on the tutorial's finish: its very
// first pictures already show the track ahead and the hamster, as they stand a second later,
// and never the last level's view over the new level's empty ground.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "level/WinnableTile.h"
#include "platform/core/scene_object.h"
#include "platform/render/shape_renderer.h"
#include "player/PlayerMovement.h"
#include "player/TagsHolder.h"
#include "render/render_fixture.h"
#include "support/boot_flow.h"
#include "support/drawn_click.h"

using namespace platform;

namespace {

class NextLevelRender : public testing_support::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(
            testing_support::StartTheTutorialRun(engine(), [this](int n) { Frames(n); }));
        ASSERT_NO_FATAL_FAILURE(testing_support::WinNow(engine()));
        Frames(150);  // the finish camera has swung round and the win window is up
        // The click's second frame loads the level; what is drawn now is its first picture.
        ASSERT_TRUE(Click("Next Button"));
        ASSERT_EQ(engine().activeScene().name, "Level_1");
    }
    bool Click(const std::string& name) {
        return testing_support::ClickDrawn(name, [this] { Frames(1); });
    }
    /// The middle of the picture's lower half, above the window's buttons: the track ahead
    /// of the hamster.
    testing_support::RegionStats Track(const Texture2D& t) {
        return testing_support::Mean(t, kWidth * 3 / 8, kHeight * 2 / 5, kWidth * 5 / 8,
                                     kHeight * 11 / 20);
    }
    /// Share of the pixels that the hamster's looks change: drawn with and without them.
    double HamsterShare() {
        std::vector<ShapeRenderer*> looks;
        for (SceneObject* o : engine().AllObjects())
            if (o->activeInHierarchy() && o->CompareTag(TagsHolder::RAGDOLL))
                for (ShapeRenderer* r : o->GetComponentsInChildren<ShapeRenderer>())
                    looks.push_back(r);
        const Texture2D with = Draw();
        for (ShapeRenderer* r : looks)
            r->SetEnabled(false);
        const Texture2D without = Draw();
        for (ShapeRenderer* r : looks)
            r->SetEnabled(true);
        int changed = 0;
        for (size_t i = 0; i < with.pixels.size(); i += 4) {
            bool d = false;
            for (size_t c = 0; c < 3; ++c)
                d = d || std::abs(int(with.pixels[i + c]) - int(without.pixels[i + c])) > 24;
            changed += d;
        }
        return double(changed) / (with.width * with.height);
    }
};

TEST_F(NextLevelRender, TheFirstPicturesShowTheTrackAndTheHamsterAsASecondLater) {
    struct Picture {
        testing_support::RegionStats track;
        double hamster;
    };
    Picture first[2];
    for (Picture& p : first) {
        p = {Track(Draw()), HamsterShare()};
        Frames(1);
    }
    Frames(60);
    const Picture later{Track(Draw()), HamsterShare()};
    ASSERT_GT(later.hamster, 0.001) << "a second on, the hamster stands in the picture";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("picture " + std::to_string(i + 1) + " of the level");
        const Picture& p = first[i];
        const double off =
            std::max({std::fabs(p.track.r - later.track.r), std::fabs(p.track.g - later.track.g),
                      std::fabs(p.track.b - later.track.b)});
        EXPECT_LT(off, 12) << "the track ahead: " << p.track.r << "," << p.track.g << ","
                           << p.track.b << " against " << later.track.r << "," << later.track.g
                           << "," << later.track.b << " a second later";
        EXPECT_GT(p.hamster, later.hamster / 2) << "the hamster is already in the picture";
    }
}

}  // namespace
