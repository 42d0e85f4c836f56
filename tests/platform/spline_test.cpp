/*
 * Checks that a spline turns control points into a curve measured by distance in world units, and
 * that a follower rides that curve. Helpers build a track or platform object in the fixture's
 * engine and hand back the component, and the tests then read the curve directly, run engine
 * frames or call Advance themselves. The follower tests rely on straight tracks, so an expected
 * position is simply speed times time. A second fixture loads the same two components from a scene
 * file, which covers field names, the reference between objects and the enum stored as a number.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "platform/assets/scene_loader.h"
#include "platform/core/app.h"
#include "platform/core/time.h"
#include "platform/debug/gizmos.h"
#include "platform/spline/spline.h"
#include "platform/spline/spline_follower.h"
#include "support/assets_fixture.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

class SplineTest : public testing_support::EngineFixture {
  protected:
    // Points are local to the new object, so with `at` {10, 0, 0} a point {1, 0, 0} lies at world
    // {11, 0, 0}. The object belongs to the engine; the returned pointer is good while that object
    // lives.
    Spline* MakeSpline(std::vector<Vec3> points, bool closed = false, Vec3 at = {}) {
        SceneObject* o = engine().CreateObject("Track");
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<Spline>();
        s->SetPoints(std::move(points));
        s->SetClosed(closed);
        return s;
    }
    // Fields are set after the component is added, so a test may change more of them on the
    // returned follower before the first frame runs.
    SplineFollower* MakeFollower(Spline* s, float speed, bool follow = true) {
        auto* f = engine().CreateObject("Platform")->AddComponent<SplineFollower>();
        f->spline = Ref<Spline>(s);
        f->speed = speed;
        f->follow = follow;
        return f;
    }
    // Compares the length of the difference, not each axis, so `tol` bounds the total error.
    static void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
        EXPECT_LT(Distance(a, b), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
    }
};

TEST_F(SplineTest, StraightLineHasItsLengthAndEvenlySpacedPositions) {
    // Unevenly spaced points on a line: the curve stays on it and distances are true lengths.
    Spline* s = MakeSpline({{0, 0, 0}, {0, 0, 2}, {0, 0, 7}, {0, 0, 10}});
    EXPECT_NEAR(s->length(), 10, 1e-3f);
    for (float d : {0.0f, 1.0f, 2.5f, 6.0f, 9.9f, 10.0f})
        ExpectNear(s->PositionAtDistance(d), {0, 0, d});
    // On an open spline a distance below 0 or beyond the length is held at the nearer end.
    ExpectNear(s->PositionAtDistance(-3), {0, 0, 0});
    ExpectNear(s->PositionAtDistance(42), {0, 0, 10});
    ExpectNear(s->TangentAtDistance(4), {0, 0, 1}, 1e-4f);
    // Point index 2 is {0, 0, 7}, so its distance along the line from the first point is 7.
    EXPECT_NEAR(s->DistanceAtPoint(2), 7, 1e-3f);
}

TEST_F(SplineTest, CurvePassesThroughItsPointsAndIsSmooth) {
    Spline* s = MakeSpline({{0, 0, 0}, {5, 0, 5}, {0, 0, 10}, {5, 2, 15}});
    // Goes from index to distance to position, so both lookups have to agree at every control
    // point, the two ends included.
    for (int i = 0; i < s->pointCount(); ++i)
        ExpectNear(s->PositionAtDistance(s->DistanceAtPoint(i)),
                   s->points()[static_cast<size_t>(i)]);
    // The straight chord between the ends is the shortest possible route; a curve that bends away
    // from it must be longer.
    EXPECT_GT(s->length(), Distance({0, 0, 0}, {5, 2, 15}));
    // No kinks: the tangent turns little over a short step anywhere.
    float step = s->length() / 400;
    // Starting at one step and stopping a step early keeps both samples within the curve. A dot
    // product of 0.99 between unit tangents allows a turn of about 8 degrees per step.
    for (float d = step; d < s->length() - step; d += step)
        EXPECT_GT(Dot(s->TangentAtDistance(d), s->TangentAtDistance(d + step)), 0.99f) << d;
}

TEST_F(SplineTest, ClosedSplineWrapsAndPointsAreLocalToItsObject) {
    Spline* s = MakeSpline({{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}}, true, {10, 0, 0});
    float len = s->length();
    // The four points lie on a unit circle. The square through them has perimeter 4 * 1.414 = 5.66
    // and the circle 6.28, so the curve must measure between 5.66 and 6.91, the circle plus ten
    // percent.
    EXPECT_GT(len, 4 * std::sqrt(2.0f)) << "longer than the inscribed square";
    EXPECT_LT(len, 2 * kPi * 1.1f);
    ExpectNear(s->PositionAtDistance(0), {11, 0, 0});
    ExpectNear(s->PositionAtDistance(len), {11, 0, 0});
    // A closed spline takes distances modulo its length. One lap plus the distance of point 2
    // gives local {-1, 0, 0}, world {9, 0, 0}.
    ExpectNear(s->PositionAtDistance(len + s->DistanceAtPoint(2)), {9, 0, 0});
    // Negative distances wrap too: a lap back from point 1 is point 1 again.
    ExpectNear(s->PositionAtDistance(-len + s->DistanceAtPoint(1)), {10, 0, 1});

    // The length was already read at scale 1, so a value kept from then would be wrong now. Point
    // 0 moves to 10 + 2 * 1 = 12.
    s->transform().SetLocalScale({2, 2, 2});
    EXPECT_NEAR(s->length(), 2 * len, 1e-2f) << "lengths are in world units";
    ExpectNear(s->PositionAtDistance(0), {12, 0, 0});
}

TEST_F(SplineTest, DegenerateSplinesAnswerSafely) {
    Spline* none = MakeSpline({}, false, {3, 0, 0});
    EXPECT_EQ(none->length(), 0);
    // With no points the answer is the object's own position.
    ExpectNear(none->PositionAtDistance(5), {3, 0, 0});
    Spline* one = MakeSpline({{1, 1, 1}});
    ExpectNear(one->PositionAtDistance(5), {1, 1, 1});
    Spline* twin = MakeSpline({{1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(twin->length(), 0);
    // Two equal points give a length of 0; dividing a distance by it would produce NaN.
    EXPECT_FALSE(std::isnan(twin->PositionAtDistance(0.5f).x));
}

TEST_F(SplineTest, FollowerMovesAtItsSpeedOnlyWhileFollowIsOn) {
    Spline* s = MakeSpline({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    SplineFollower* f = MakeFollower(s, 2, false);
    Frames(60);
    EXPECT_EQ(f->distance(), 0);
    ExpectNear(f->transform().position(), {0, 0, 0});

    f->follow = true;
    Frames(60);  // one second of physics steps
    // Speed 2 for one second gives distance 2, counted from the moment follow was switched on and
    // not from the 60 idle frames before.
    EXPECT_NEAR(f->distance(), 2, 1e-3f);
    ExpectNear(f->transform().position(), {0, 0, 2});
    ExpectNear(f->transform().forward(), {0, 0, 1}, 1e-4f);

    f->follow = false;
    Frames(30);
    EXPECT_NEAR(f->distance(), 2, 1e-3f);
    // Switching follow off kept the distance at 2. One real second at half scale is 0.5 s of
    // movement, so 2 + 2 * 0.5 = 3.
    Time::SetTimeScale(0.5f);
    f->follow = true;
    Frames(60);
    EXPECT_NEAR(f->distance(), 3, 1e-3f) << "scaled time";
    Time::SetTimeScale(1);
}

TEST_F(SplineTest, EndBehaviours) {
    struct Case {
        SplineEndBehaviour behaviour;
        float seconds;
        float distance;
        int direction;
    };
    // At speed 2 on a track of length 10, 7 s is 14 units: clamped to 10, wrapped to 4, or
    // reflected to 20 - 14 = 6 heading back. After 12 s, 24 units, ping-pong has turned twice and
    // is at 4 going forward.
    const Case cases[] = {
        {SplineEndBehaviour::Clamp, 7, 10, 1},
        {SplineEndBehaviour::Wrap, 7, 4, 1},
        {SplineEndBehaviour::PingPong, 7, 6, -1},
        {SplineEndBehaviour::PingPong, 12, 4, 1},
    };
    for (const Case& c : cases) {
        Spline* s = MakeSpline({{0, 0, 0}, {0, 0, 10}});
        SplineFollower* f = MakeFollower(s, 2);
        f->endBehaviour = c.behaviour;
        // Drives the follower by hand in steps of 0.02 s, 50 to the second, so no engine frame is
        // involved.
        for (int i = 0; i < static_cast<int>(c.seconds * 50); ++i)
            f->Advance(0.02f);
        EXPECT_NEAR(f->distance(), c.distance, 1e-2f) << static_cast<int>(c.behaviour);
        EXPECT_EQ(f->direction(), c.direction) << static_cast<int>(c.behaviour);
        ExpectNear(f->transform().position(), {0, 0, f->distance()});
    }
}

TEST_F(SplineTest, FollowerStartsAtItsStartDistanceAndCanMoveEveryFrame) {
    Spline* s = MakeSpline({{0, 0, 0}, {10, 0, 0}});
    // A negative speed runs towards the start of the spline.
    SplineFollower* f = MakeFollower(s, -1);
    f->startDistance = 5;
    f->updateIn = SplineFollowerUpdate::Frame;
    f->orient = false;
    Quat authored = Quat::AngleAxis(30, Vec3::Up());
    f->transform().SetRotation(authored);
    Frames(1);
    // The first frame places the follower at 5 and moves it one frame's worth as well, 1/60 of a
    // unit back.
    EXPECT_NEAR(f->distance(), 5 - 1.0f / 60, 1e-4f);
    Frames(59);
    EXPECT_NEAR(f->distance(), 4, 1e-3f);
    ExpectNear(f->transform().position(), {4, 0, 0});
    EXPECT_LT(Angle(f->transform().rotation(), authored), 1e-3f) << "orient off keeps rotation";
    EXPECT_NEAR(s->ClosestDistance({7, 3, 0}), 7, 0.2f);
}

TEST_F(SplineTest, EditorRunsDrawTheCurveOthersDrawNothing) {
    MakeSpline({{0, 0, 0}, {0, 0, 10}});
    Frames(1);
    EXPECT_TRUE(Gizmos::Shapes().empty());
    App::SetEditor(true);
    // Lines must have x = 5, so the earlier spline at x = 0, made before the editor was switched
    // on, may not contribute any.
    MakeSpline({{0, 0, 0}, {0, 0, 10}}, false, {5, 0, 0});
    Frames(1);
    size_t lines = 0;
    for (const GizmoShape& g : Gizmos::Shapes())
        if (g.kind == GizmoShape::Kind::Line) {
            ++lines;
            EXPECT_NEAR(g.a.x, 5, 1e-4f);
        }
    // Two points still have to give more than eight lines: the curve is drawn in short pieces.
    EXPECT_GT(lines, 8u);
}

}  // namespace

namespace {

class SplineSceneTest : public testing_support::AssetsFixture {};

TEST_F(SplineSceneTest, RidingPlatformFromASceneFileStartsOnItsSplineAndRidesWhenSwitchedOn) {
    // The follower names its track by the object's "id", not its "name", and "endBehaviour" is the
    // enum's number, 2 for PingPong.
    dir.Write("scenes/A.scene.json", R"({"objects": [
        {"id": "track", "name": "Track", "position": [0, 2, 0], "components": [{"type": "Spline",
            "fields": {"points": [[0, 0, 0], [0, 0, 10]]}}]},
        {"name": "Platform", "components": [{"type": "SplineFollower", "fields": {
            "spline": "track", "follow": false, "speed": 5, "startDistance": 1,
            "endBehaviour": 2}}]}]})");
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFileNow("scenes/A.scene.json", error)) << error;
    auto* f = engine().Find("Platform")->GetComponent<SplineFollower>();
    EXPECT_EQ(f->endBehaviour, SplineEndBehaviour::PingPong);
    // Even with follow off the platform is put at its start distance: 1 along the track, raised by
    // the track's y of 2.
    Frames(10);
    EXPECT_LT(Distance(f->transform().position(), {0, 2, 1}), 1e-4f);
    f->follow = true;
    Frames(60);
    // Start distance 1 plus one second at speed 5.
    EXPECT_NEAR(f->distance(), 6, 1e-3f);
}

}  // namespace
