/*
 * Checks tweens from creation to completion: how they advance with engine frames, loop, wait,
 * pause, die with their target and call back. Most tests make a target object, start a tween on it
 * through Tweens and step the engine by quarter seconds, so a linear tween of one second moves a
 * quarter of its way per frame. Two tests call the current TweenSystem's Update directly, where a
 * longer or finer step than a frame is needed. The Tween handle is kept where a test must control
 * the tween or ask whether it is still active.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Because sums of this step are exact, many tests can compare positions with == instead of a
// tolerance.
constexpr float kDt = 0.25f;  // exact in binary, below the engine's cap on one frame's delta

class TweenTest : public testing_support::EngineFixture {
  protected:
    // The reference stays usable while the object exists; the engine owns the object, and several
    // targets may share the name.
    Transform& Object(Vec3 at = {}) {
        Transform& t = engine().CreateObject("target")->transform();
        t.SetPosition(at);
        return t;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine().Frame(kDt);
    }
    /// x of `t` after each of `frames` frames.
    std::vector<float> TrackX(Transform& t, int frames) {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            Step();
            xs.push_back(t.position().x);
        }
        return xs;
    }
};

::testing::AssertionResult Near3(Vec3 a, Vec3 b) {
    // Returning an AssertionResult instead of a bool lets a failed EXPECT_TRUE print both vectors.
    if (Distance(a, b) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(TweenTest, MovesFromTheCurrentPositionAndCompletesOnce) {
    Transform& t = Object({2, 1, 0});
    int completions = 0;
    Tween tw =
        Tweens::Move(t, {6, 1, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_TRUE(tw.IsPlaying());
    // From 2 to 6 in four frames is 1 per frame. The fifth frame shows that the object stays put
    // and that the callback does not run again.
    EXPECT_EQ(TrackX(t, 5), (std::vector<float>{3, 4, 5, 6, 6}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsMovingInTheNextOne) {
    // Makes its tween from inside the first frame. Position 0 after that frame and 1 after the
    // next show that the new tween was not advanced in the frame that created it.
    struct Starter : Component {
        Tween tween;
        void OnFrame() override {
            if (!tween)
                tween = Tweens::Move(transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
        }
    };
    auto* s = engine().CreateObject("starter")->AddComponent<Starter>();
    Step();
    EXPECT_TRUE(s->tween.IsPlaying());
    EXPECT_EQ(s->transform().position().x, 0);
    Step();
    EXPECT_EQ(s->transform().position().x, 1);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> xs;  // every frame of 0.25 s, tween of 1 s from 0 to 4
    };
    // On a loop boundary Restart already shows the next loop's start, hence the 0 in fourth place,
    // while the last loop rests on its end value. Yoyo with 2 loops finishes where it began and
    // with 3 at the far end. Incremental starts its second loop at 4 and goes on to 8.
    const Case cases[] = {
        {LoopType::Restart, 2, {1, 2, 3, 0, 1, 2, 3, 4, 4}},
        {LoopType::Yoyo, 2, {1, 2, 3, 4, 3, 2, 1, 0, 0}},
        {LoopType::Yoyo, 3, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 4}},
        {LoopType::Incremental, 2, {1, 2, 3, 4, 5, 6, 7, 8, 8}},
        {LoopType::Restart, 0, {1, 2, 3, 4, 4}},  // 0 plays once
    };
    for (const Case& c : cases) {
        // Puts both parameters in one number for the failure message, for example 12 for type 1
        // with 2 loops.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        Transform& t = Object();
        int completions = 0;
        Tweens::Move(t, {4, 0, 0}, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completions; });
        // The lists run one frame past the end, so they also cover the resting value.
        EXPECT_EQ(TrackX(t, static_cast<int>(c.xs.size())), c.xs);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Transform& t = Object();
    bool completed = false;
    // A count of -1 loops without end.
    Tween tw = Tweens::Move(t, {4, 0, 0}, 1.0f)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Yoyo)
                   .OnComplete([&] { completed = true; });
    Step(41);  // 10.25 s: the eleventh loop, a backward one, a quarter through
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tw.IsPlaying());
    EXPECT_EQ(tw.CompletedLoops(), 10);
    EXPECT_NEAR(t.position().x, 1, 1e-4f);  // even loop count: forward again
}

TEST_F(TweenTest, OneLongUpdateCrossesSeveralLoops) {
    Transform& t = Object();
    TweenSystem& sys = TweenSystem::Current();
    Tween tw = Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(5);
    Step();  // 0.25 s in
    // Updating the system directly goes around the cap on a frame's delta. 0.25 + 2.5 = 2.75 s is
    // two finished loops and three quarters of the third, so x = 3.
    sys.Update(2.5f, 2.5f);
    EXPECT_EQ(tw.CompletedLoops(), 2);
    EXPECT_NEAR(t.position().x, 3, 1e-4f);
    // Far more time than the remaining loops need: the tween stops at the end value of its last
    // loop and does not overshoot.
    sys.Update(100, 100);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(t.position().x, 4);
}

TEST_F(TweenTest, ALaterTweenOfTheSameTargetWinsEvenInAReusedSlot) {
    Transform& t = Object();
    // Made first so that it holds an earlier slot than the tween on `t`.
    Tween other = Tweens::Move(Object(), {1, 0, 0}, 1.0f);
    Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    other.Kill();
    // If tweens were applied in slot order, this one would run before the older tween and be
    // overwritten, leaving x at 1. The expected -1 shows that order of creation decides.
    Tweens::Move(t, {-4, 0, 0}, 1.0f).SetEase(Ease::Linear);  // takes the freed slot
    Step();
    EXPECT_EQ(t.position().x, -1);
}

TEST_F(TweenTest, DelayWaitsBeforeTheFirstLoopAndTheStartIsReadThen) {
    Transform& t = Object();
    Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step();
    t.SetPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    // The second frame uses up the delay exactly and leaves no time for movement. The third covers
    // a quarter of the way from 2 to 4, which is 0.5.
    Step();
    EXPECT_EQ(t.position().x, 2);
    Step();
    EXPECT_EQ(t.position().x, 2.5f);
}

TEST_F(TweenTest, IgnoringTheTimeScaleRunsAtTimeScaleZero) {
    Transform& scaled = Object();
    Transform& unscaled = Object();
    Tweens::Move(scaled, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::Move(unscaled, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale(true);
    Time::SetTimeScale(0);
    Step(2);
    EXPECT_EQ(scaled.position().x, 0);
    // Two frames are 0.5 s of real time, half of the way to 4; the other tween gets a delta of 0.
    EXPECT_EQ(unscaled.position().x, 2);
}

TEST_F(TweenTest, PauseRewindPlayAndKill) {
    Transform& t = Object();
    bool completed = false;
    Tween tw =
        Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f).OnComplete([&] {
            completed = true;
        });
    // One frame goes to the delay and two to the movement, so x is half of 4.
    Step(3);
    EXPECT_EQ(t.position().x, 2);

    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(tw.IsActive());
    Step();
    EXPECT_EQ(t.position().x, 2);

    tw.Play();
    Step();
    EXPECT_EQ(t.position().x, 3);

    tw.Rewind();  // back to the start and paused; the delay plays again
    EXPECT_EQ(t.position().x, 0);
    EXPECT_FALSE(tw.IsPlaying());
    Step();
    EXPECT_EQ(t.position().x, 0);
    tw.Play();
    // One frame for the repeated delay and one for the movement: x = 1. Without the second delay
    // it would be 2.
    Step(2);
    EXPECT_EQ(t.position().x, 1);

    tw.Kill();  // stays where it is, no callback
    EXPECT_FALSE(tw.IsActive());
    Step(8);
    EXPECT_EQ(t.position().x, 1);
    EXPECT_FALSE(completed);
    tw.Play();  // operations on a dead handle do nothing
    tw.Kill(true);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillWithCompleteLandsOnTheFinalValueAndCallsBack) {
    Transform& t = Object();
    bool completed = false;
    Tween tw = Tweens::Move(t, {4, 0, 0}, 1.0f).SetLoops(3, LoopType::Incremental).OnComplete([&] {
        completed = true;
    });
    tw.Kill(true);
    EXPECT_TRUE(completed);
    // Completing applies all loops at once: three steps of 4, each starting where the last ended,
    // make 12, although no frame has run.
    EXPECT_EQ(t.position().x, 12);
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0);
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTweenWithoutTouchingIt) {
    Transform& t = Object();
    Transform& other = Object();
    bool completed = false;
    Tween tw = Tweens::Move(t, {4, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    Tweens::Move(other, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Step();
    // Destroyed while its tween is a quarter through, with a second tween running beside it.
    engine().DestroyImmediate(&t.sceneObject());
    // Enough frames for both tweens to have finished. The orphaned one must be dropped without its
    // callback, and the other must still arrive.
    Step(6);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(other.position().x, 4);
}

TEST_F(TweenTest, ACompletionCallbackMayChainAnotherTween) {
    Transform& t = Object();
    Tween second;
    Tween first = Tweens::MoveY(t, -10, 0.5f).SetEase(Ease::Linear);
    first.OnComplete([&] {
        // The handle already reads inactive inside its own callback, so the callback can treat the
        // target as free.
        EXPECT_FALSE(first.IsActive());
        // Moves the target sideways as well; the second tween must start from here and leave x and
        // z at 3.
        t.SetPosition({3, -10, 3});
        second = Tweens::MoveY(t, 0, 0.5f).SetEase(Ease::Linear);
    });
    // The second tween is created in the frame that ends the first and does not move yet. It then
    // covers 10 units in two frames, 5 in each.
    Step(2);
    EXPECT_TRUE(Near3(t.position(), Vec3{3, -10, 3}));
    EXPECT_TRUE(second.IsPlaying());
    Step();
    EXPECT_TRUE(Near3(t.position(), Vec3{3, -5, 3}));
    Step();
    EXPECT_TRUE(Near3(t.position(), Vec3{3, 0, 3}));
}

TEST_F(TweenTest, MoveYLeavesTheOtherAxesFree) {
    Transform& t = Object({1, 0, 5});
    Tweens::MoveY(t, 4, 1.0f).SetEase(Ease::Linear);
    // Moved after the tween was made. Writing a remembered x back would return the object to 1.
    t.SetPosition({7, 0, 5});
    Step();
    EXPECT_TRUE(Near3(t.position(), Vec3{7, 1, 5}));
}

TEST_F(TweenTest, LocalMoveAndScaleWorkInLocalValues) {
    Transform& parent = Object({10, 0, 0});
    Transform& child = engine().CreateObject("child", &parent)->transform();
    Tweens::LocalMove(child, {0, 4, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(child, 3.0f, 1.0f).SetEase(Ease::Linear);
    // Half way: local y is 2, the parent's x of 10 shows up in the world position alone, and the
    // scale has gone from 1 to 2 on the way to 3.
    Step(2);
    EXPECT_TRUE(Near3(child.localPosition(), Vec3{0, 2, 0}));
    EXPECT_TRUE(Near3(child.position(), Vec3{10, 2, 0}));
    EXPECT_TRUE(Near3(child.localScale(), Vec3{2, 2, 2}));
}

TEST_F(TweenTest, RotateModes) {
    // Forward vector of the object after a quarter of a 1 s yaw tween.
    struct Case {
        RotateMode mode;
        Vec3 end;
        Vec3 forwardAtQuarter;
        Vec3 forwardAtEnd;
    };
    // At a quarter, 720 degrees has turned by 180 and 360 by 90, so forward is -z and +x. The end
    // orientation alone could not tell a full turn from none, which is why the quarter is checked.
    const Case cases[] = {
        // Beyond 360: two full turns, so a quarter of the way is half a turn.
        {RotateMode::FastBeyond360, {0, 720, 0}, {0, 0, -1}, {0, 0, 1}},
        // Fast: 270 is reached the short way, through -22.5 at a quarter.
        {RotateMode::Fast, {0, 270, 0}, {-0.382683f, 0, 0.923880f}, {-1, 0, 0}},
        {RotateMode::LocalAxisAdd, {0, 360, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Transform& t = Object();
        Tweens::LocalRotate(t, c.end, 1.0f, c.mode).SetEase(Ease::Linear);
        Step();
        EXPECT_TRUE(Near3(t.forward(), c.forwardAtQuarter));
        Step(3);
        EXPECT_TRUE(Near3(t.forward(), c.forwardAtEnd));
    }
}

TEST_F(TweenTest, LinearPathGoesThroughEveryPointAtEvenSpeed) {
    Transform& t = Object();
    // The object's own position is the start of the path and is not listed. The total length is
    // 20, so a frame covers 5 units: {5, 0, 0} after one, and after three 5 units into the second
    // leg.
    Tweens::Path(t, {{10, 0, 0}, {10, 0, 10}}, 1.0f, PathType::Linear, PathMode::Full3D)
        .SetEase(Ease::Linear);
    Step();
    EXPECT_TRUE(Near3(t.position(), Vec3{5, 0, 0}));
    EXPECT_TRUE(Near3(t.forward(), Vec3{1, 0, 0}));
    Step(2);
    EXPECT_TRUE(Near3(t.position(), Vec3{10, 0, 5}));
    EXPECT_TRUE(Near3(t.forward(), Vec3{0, 0, 1}));
    Step();
    EXPECT_TRUE(Near3(t.position(), Vec3{10, 0, 10}));
}

TEST_F(TweenTest, CurvedPathPassesThroughItsPoints) {
    Transform& t = Object();
    Tween tw = Tweens::Path(t, {{10, 0, 0}, {10, 0, 10}}, 1.0f, PathType::CatmullRom)
                   .SetEase(Ease::Linear);
    Step();
    float nearest = 1e9f;
    TweenSystem& sys = TweenSystem::Current();
    while (tw.IsActive()) {
        // Small updates sample the curve closely. At even speed a step of 0.005 s covers roughly a
        // tenth of a unit, so one of the samples must fall near the middle point.
        sys.Update(0.005f, 0.005f);
        nearest = std::min(nearest, Distance(t.position(), {10, 0, 0}));
    }
    EXPECT_LT(nearest, 0.1f);
    EXPECT_TRUE(Near3(t.position(), Vec3{10, 0, 10}));
}

TEST_F(TweenTest, AnEmptyPathIsLoggedAndTheObjectStays) {
    Transform& t = Object({1, 2, 3});
    bool completed = false;
    // With nothing to follow, the tween still lasts its time and completes, so code that waits for
    // the callback is not left hanging.
    Tweens::Path(t, {}, 0.5f).OnComplete([&] { completed = true; });
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "has no points"));
    Step(3);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(Near3(t.position(), Vec3{1, 2, 3}));
}

TEST_F(TweenTest, AnchoredMoveOfARectTransform) {
    auto* rect = engine().CreateObject("button")->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({0, -100});
    Tweens::AnchoredMove(*rect, {0, 100}, 1.0f).SetEase(Ease::Linear);
    Step(3);
    // Three quarters of the way from -100 to 100 is -100 + 150 = 50.
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{0, 50}));
    // Destroys the component alone and leaves its object; the tween's target is the RectTransform,
    // so that is enough to end it.
    engine().DestroyImmediate(rect);
    Step();  // the tween drops its dead target
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0);
}

TEST_F(TweenTest, SnappingRoundsToWholeUnits) {
    Transform& t = Object();
    Tweens::Move(t, {1, 0, 0}, 1.0f, true).SetEase(Ease::Linear);
    // The unrounded value is 0.25 here and 0.75 two frames later, which round to 0 and 1.
    Step();
    EXPECT_EQ(t.position().x, 0);
    Step(2);
    EXPECT_EQ(t.position().x, 1);
}

TEST_F(TweenTest, BadSettingsAreLoggedAndIgnored) {
    Transform& t = Object();
    Tween tw = Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // Each bad call is refused as a whole. Had the second one kept its count of 3, the track below
    // would climb again after returning to 0; instead the linear ease and the two yoyo loops from
    // before still hold.
    tw.SetEase(static_cast<Ease>(57))
        .SetLoops(3, static_cast<LoopType>(9))
        .SetLoops(-4, LoopType::Restart);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "unknown ease 57"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "unknown loop type 9"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "loop count -4"));
    EXPECT_EQ(TrackX(t, 9), (std::vector<float>{1, 2, 3, 4, 3, 2, 1, 0, 0}));
}

TEST_F(TweenTest, HandlesOfAnotherEngineReadInactive) {
    Transform& t = Object();
    Tween tw = Tweens::Move(t, {4, 0, 0}, 1.0f);
    // Destroys the first engine before the second exists, and `t` with it, while the handle `tw`
    // lives on.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    Tweens::Move(engine().CreateObject("x")->transform(), {1, 0, 0}, 1.0f);
    EXPECT_FALSE(tw.IsActive());
    // A slot number alone would match the new tween, so the handle must also tell which engine it
    // came from.
    tw.Kill(true);  // does nothing to the new engine's tween in the same slot
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 1);
}

}  // namespace
