#include "hookables/SplineFollowerHoockableObject.h"
#include "hookables/TweenHoockableObject.h"
#include "platform/core/scene_object.h"
#include "platform/physics_fixture.h"

using namespace platform;

namespace {

/// Counts the executions it is asked for.
class CountingTween : public TweenBase {
  public:
    int forward = 0, backward = 0;
    // Does not call the base, so nothing is animated and a test sees only how often, and in which
    // direction, a rider asked.
    void Execute(bool straight) override { ++(straight ? forward : backward); }
};

class Riders : public testing_support::PhysicsFixture {
  protected:
    Transform* Anchor() { return &engine().CreateObject("Anchor")->transform(); }
};

TEST_F(Riders, SplineRiderFollowsOnEveryGrabAndStartsItsTweensOnce) {
    auto* o = engine().CreateObject("Rider");
    auto* spline = o->AddComponent<Spline>();
    spline->SetPoints({{0, 0, 0}, {0, 0, 10}});
    auto* follower = engine().CreateObject("Platform")->AddComponent<SplineFollower>();
    follower->spline = spline;
    // Starts off, so that only the grab can account for it being on later.
    follower->follow = false;
    follower->speed = 5;
    auto* rider = o->AddComponent<SplineFollowerHoockableObject>();
    rider->follower = follower;
    auto* a = engine().CreateObject("A")->AddComponent<CountingTween>();
    auto* b = engine().CreateObject("B")->AddComponent<CountingTween>();
    rider->tweens = {a, b};
    Frames(1);
    Transform* anchor = Anchor();
    rider->Grab({anchor});
    EXPECT_TRUE(follower->follow);
    EXPECT_EQ(a->forward, 1);
    EXPECT_EQ(b->forward, 1);
    rider->Release();
    Steps(10);
    EXPECT_TRUE(follower->follow);  // a release does not stop the ride
    float ridden = follower->distance();
    EXPECT_GT(ridden, 0.5f);
    // Stopped by hand because the release left it running; the second grab must turn it on again.
    follower->follow = false;
    rider->Grab({anchor});
    EXPECT_TRUE(follower->follow);
    // One start from each tween, both from the first grab.
    EXPECT_EQ(a->forward + b->forward, 2);  // not started again
    EXPECT_EQ(a->backward + b->backward, 0);
    // Grabbing again resumes the ride and does not send the platform back to the start.
    EXPECT_GE(follower->distance(), ridden);
}

TEST_F(Riders, EmptyTweenListStillMarksTheFirstGrab) {
    auto* rider = engine().CreateObject("Rider")->AddComponent<SplineFollowerHoockableObject>();
    Frames(1);
    rider->Grab({Anchor()});
    EXPECT_TRUE(rider->WasGrabbed());
}

TEST_F(Riders, TweenRiderStartsItsTweenOnlyOnTheFirstGrab) {
    auto* rider = engine().CreateObject("Rider")->AddComponent<TweenHoockableObject>();
    auto* tween = engine().CreateObject("T")->AddComponent<CountingTween>();
    rider->tween = tween;
    Frames(1);
    Transform* anchor = Anchor();
    rider->Grab({anchor});
    rider->Release();
    Frames(30);  // long past its end
    rider->Grab({anchor});
    EXPECT_EQ(tween->forward, 1);
    EXPECT_TRUE(rider->WasGrabbed());
    // The second grab still takes the anchor, though it no longer starts the tween.
    EXPECT_EQ(rider->Objects().size(), 1u);
}

}  // namespace
