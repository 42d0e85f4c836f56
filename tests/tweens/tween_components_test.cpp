/*
 * Drives the tween components frame by frame on a fresh engine and checks the target's value, the
 * completion flag, the handle and the events. Make builds a component from JSON on an inactive
 * object and then activates it, so what a tween does on creation sees its authored fields. A test
 * then calls Execute with true for forward or false for backward, advances with Step and compares
 * the result. Watch gathers start and complete events in one list, which shows how often and in
 * what order they came. TweenKinds runs the same protocol over local, world, anchored, rotation
 * and scale tweens, then covers paths and whole transforms.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/serialization/json_read.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"
#include "tweens/MoveAnchoredTween.h"
#include "tweens/MoveTween.h"
#include "tweens/PathTween.h"
#include "tweens/RotationTween.h"
#include "tweens/ScaleTween.h"
#include "tweens/TransformTween.h"

using namespace platform;

namespace {

// A quarter second is exact in binary, so a one-second linear tween takes exactly four frames and
// many positions below can be compared with EXPECT_EQ instead of a tolerance.
constexpr float kDt = 0.25f;

::testing::AssertionResult Near3(Vec3 a, Vec3 b) {
    // The tolerance is the distance between the two points, not a limit per axis. It also serves
    // for forward vectors, scales and euler angles, where sines and rotations leave rounding
    // errors.
    if (Distance(a, b) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Probes open the protected state that the protocol is about.
struct MoveProbe : MoveTween {
    using MoveTween::curTween;
    using MoveTween::duration;
    using MoveTween::loopCount;
    using MoveTween::loopType;
};
struct PathProbe : PathTween {
    using PathTween::path;
    using PathTween::pathPos;
};
struct TransformProbe : TransformTween {
    using TransformTween::curTween;
    using TransformTween::end;
    using TransformTween::startPos;
    using TransformTween::startRotation;
    using TransformTween::startScale;
};

// The helpers are public because the make functions in the KindCase table call Make through a
// plain TweenComponentTest reference, which protected access would not allow even from a derived
// fixture.
class TweenComponentTest : public testing_support::EngineFixture {
  public:
    /// A component of type T on a new object at local position `at`, with the authored fields
    /// in `json`; `prepare` runs before the object goes live (references are set there).
    template <class T>
    T* Make(const std::string& json, Vec3 at = {}, std::function<void(T&)> prepare = {},
            Transform* parent = nullptr) {
        SceneObject* o = engine().CreateObject("tweened", parent);
        // Deactivated before the component is added, so that nothing meant for activation runs on
        // default fields. Adding the component to an active object would bring it live before its
        // JSON is read.
        o->SetActive(false);
        o->transform().SetLocalPosition(at);
        T* c = o->AddComponent<T>();
        JsonReader reader("test");
        // A failed read marks the test as failed but does not stop it, so the component is still
        // activated and returned with whatever fields were read.
        EXPECT_TRUE(ReadJson(reader, nlohmann::json::parse(json), *c)) << reader.error();
        if (prepare)
            prepare(*c);
        // Going live is when a tween snaps to its start, takes its path points or executes on
        // enable, so the position, the fields and the references must all be in place by now.
        o->SetActive(true);
        return c;
    }
    /// Records onStart and onComplete into `events`.
    void Watch(TweenBase& t) {
        // Both listeners write to the one list without saying which tween spoke. A test that
        // watches several tweens has to clear the list or silence the earlier ones.
        t.onStart.AddListener(this, [this] { events.push_back("start"); });
        t.onComplete.AddListener(this, [this] { events.push_back("complete"); });
    }
    // Four steps make one second. The Frames helper of the base fixture uses 1/60 s instead and
    // would not land on the quarter points the expectations are written for.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine().Frame(kDt);
    }
    std::vector<std::string> events;
    using Events = std::vector<std::string>;
};

// From x 0 to 4 in one second, so each Step of a linear run moves the target by exactly 1.
const char* kMove = R"({"duration": 1, "startPosition": {"x": 0}, "endPosition": {"x": 4}})";

TEST_F(TweenComponentTest, ConstructionDefaults) {
    // Added straight to an active object with no JSON read, so the fields still hold what
    // construction gave them.
    auto* move = engine().CreateObject("m")->AddComponent<MoveProbe>();
    EXPECT_EQ(move->duration, 0);
    EXPECT_EQ(move->loopCount, 1);
    EXPECT_EQ(move->loopType, LoopType::Restart);
    EXPECT_FALSE(move->IsCompleted());
    // The rest through what they do: linear, interruptible, both overrides on, local space.
    auto* m =
        Make<MoveTween>(R"({"duration": 1, "startPosition": {"x": 1}, "endPosition": {"x": 5}})",
                        {9, 9, 9}, {}, &engine().CreateObject("p")->transform());
    // The raised parent tells local from world space: the local position stays (1, 0, 0) while the
    // world one is (1, 10, 0). A tween writing world values would snap to a local y of -10.
    m->transform().parent()->SetPosition({0, 10, 0});
    EXPECT_TRUE(Near3(m->transform().localPosition(), {1, 0, 0}));  // snapped on creation
    m->Execute(true);
    // A quarter of the way from 1 to 5 is 1 + 4 * 0.25 = 2.
    Step();
    EXPECT_TRUE(Near3(m->transform().localPosition(), {2, 0, 0}));  // linear
    m->Execute(false);  // interruptible; snaps to the end value
    EXPECT_TRUE(Near3(m->transform().localPosition(), {5, 0, 0}));
}

TEST_F(TweenComponentTest, ForwardExecutionRunsAndCompletesOnce) {
    auto* t = Make<MoveProbe>(kMove);
    Watch(*t);
    t->Execute(true);
    EXPECT_EQ(events, (Events{"start"}));
    EXPECT_TRUE(t->curTween.IsPlaying());
    Step(2);
    EXPECT_EQ(t->transform().localPosition().x, 2);
    EXPECT_FALSE(t->IsCompleted());
    Step(2);
    EXPECT_EQ(t->transform().localPosition().x, 4);
    EXPECT_TRUE(t->IsCompleted());
    // On completion the library tween is gone from the handle's point of view, while the component
    // still remembers that it completed.
    EXPECT_FALSE(t->curTween.IsActive());
    EXPECT_EQ(events, (Events{"start", "complete"}));
    // One more full second, enough for a second run, shows that completion is neither repeated nor
    // followed by a restart.
    Step(4);
    EXPECT_EQ(events, (Events{"start", "complete"}));
}

TEST_F(TweenComponentTest, AnUninterruptibleTweenIgnoresExecuteUntilItEnds) {
    auto* t =
        Make<MoveTween>(R"({"duration": 1, "canBeInterrupted": false, "endPosition": {"x": 4}})");
    Watch(*t);
    t->Execute(true);
    // Half a second in, x is 2. An accepted backward call would snap it to 4 and add a second
    // start event, so the two checks that follow tell whether the call was refused.
    Step(2);
    t->Execute(false);  // ignored: no event, no snap, the forward tween goes on
    EXPECT_EQ(t->transform().localPosition().x, 2);
    Step(2);
    EXPECT_EQ(events, (Events{"start", "complete"}));
    EXPECT_TRUE(t->IsCompleted());
    t->Execute(false);  // after completion it runs normally
    EXPECT_EQ(t->transform().localPosition().x, 4);
    // Executing again clears the completed flag at once, before any frame has run.
    EXPECT_FALSE(t->IsCompleted());
    Step(4);
    EXPECT_EQ(t->transform().localPosition().x, 0);
    EXPECT_EQ(events, (Events{"start", "complete", "start", "complete"}));
}

TEST_F(TweenComponentTest, InterruptingRewindsSnapsAndCompletesOnlyTheNewTween) {
    auto* t = Make<MoveTween>(kMove);
    Watch(*t);
    t->Execute(true);
    Step(2);
    t->Execute(false);
    EXPECT_EQ(t->transform().localPosition().x, 4);  // rewound to 0, then snapped to the end
    std::vector<float> xs;
    // Five frames for a four-frame tween: the last one shows that x rests at 0 after the end and
    // that the replaced forward tween does not write again.
    for (int i = 0; i < 5; ++i) {
        Step();
        xs.push_back(t->transform().localPosition().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{3, 2, 1, 0, 0}));
    // Two starts but one complete: the interrupted tween ends without reporting completion.
    EXPECT_EQ(events, (Events{"start", "start", "complete"}));
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0);  // the replaced tween is gone too
}

TEST_F(TweenComponentTest, WithoutTheExecuteOverrideABackwardTweenStartsWhereTheTargetIs) {
    const char* json =
        R"({"duration": 1, "overrideValueOnExecute": false, "endPosition": {"x": 4}})";
    // After a completed forward tween: from the end back to the start.
    auto* done = Make<MoveTween>(json);
    done->Execute(true);
    Step(4);
    // No snap is made, but the target already stands at 4 after the forward run, so half a second
    // back toward 0 gives 2.
    done->Execute(false);
    Step(2);
    EXPECT_EQ(done->transform().localPosition().x, 2);
    // After an interrupted one: the rewind put it at the start, so it stays there.
    auto* cut = Make<MoveTween>(json);
    cut->Execute(true);
    Step(2);
    // The target was at 2. Interrupting rewinds the forward tween to 0, and without a snap the
    // backward tween then runs from 0 to 0.
    cut->Execute(false);
    EXPECT_EQ(cut->transform().localPosition().x, 0);
    // The tween goes nowhere, yet it still has to play its full second before it counts as
    // completed.
    Step(4);
    EXPECT_EQ(cut->transform().localPosition().x, 0);
    EXPECT_TRUE(cut->IsCompleted());
}

TEST_F(TweenComponentTest, ExecuteOnEnableRestartsFromTheStartOnEveryEnable) {
    // Watch is attached in the prepare step because this tween starts while Make activates the
    // object. Listeners added after Make returned would miss the first start event.
    auto* t = Make<MoveTween>(
        R"({"duration": 1, "executeOnEnable": true, "startPosition": {"x": 1}, "endPosition": {"x": 5}})",
        {}, [this](MoveTween& c) { Watch(c); });
    EXPECT_EQ(events, (Events{"start"}));
    Step(2);
    EXPECT_EQ(t->transform().localPosition().x, 3);
    // Switched off and on in mid-run at x 3. The new run snaps back to 1 and reaches 2 a frame
    // later, where a resumed one would have gone on to 4.
    t->SetEnabled(false);
    t->SetEnabled(true);
    EXPECT_EQ(t->transform().localPosition().x, 1);
    Step();
    EXPECT_EQ(t->transform().localPosition().x, 2);
    EXPECT_EQ(events, (Events{"start", "start"}));
}

TEST_F(TweenComponentTest, StopPauseAndKillKeepTheHandleAndAllowANewExecution) {
    const char* json = R"({"duration": 1, "canBeInterrupted": false, "endPosition": {"x": 4}})";
    struct Case {
        const char* name;
        std::function<void(TweenBase&)> act;
        float xAfter;
    };
    // All three act at half time, when x is 2. Stop rewinds to the start, so 0 is expected, while
    // pause and kill leave the target where it was.
    const Case cases[] = {
        {"stop", [](TweenBase& t) { t.Stop(); }, 0},
        {"pause", [](TweenBase& t) { t.Pause(); }, 2},
        {"kill", [](TweenBase& t) { t.Kill(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = Make<MoveProbe>(json);
        // The list is shared by all cases of the loop, so it is emptied before the next tween is
        // watched.
        events.clear();
        Watch(*t);
        t->Execute(true);
        Step(2);
        // Comparing with this copy shows that the component keeps the same handle instead of
        // resetting it.
        platform::Tween before = t->curTween;
        c.act(*t);
        EXPECT_EQ(t->curTween, before);
        EXPECT_FALSE(t->curTween.IsPlaying());
        // A full second more would carry an unstopped tween past its end, so an unchanged x and a
        // missing complete event prove that nothing goes on in the background.
        Step(4);
        EXPECT_EQ(t->transform().localPosition().x, c.xAfter);
        EXPECT_FALSE(t->IsCompleted());
        EXPECT_EQ(events, (Events{"start"}));
        t->Execute(true);  // allowed: a stopped, paused or killed tween is not playing
        EXPECT_EQ(events, (Events{"start", "start"}));
        t->Kill();  // keeps this case's tween out of the next case's events
    }
    // On a component that never ran, all three do nothing.
    auto* idle = Make<MoveTween>(json);
    idle->Stop();
    idle->Pause();
    idle->Kill();
    EXPECT_FALSE(idle->IsCompleted());
}

TEST_F(TweenComponentTest, EndlessLoopsNeverComplete) {
    auto* t = Make<MoveTween>(
        R"({"duration": 0.5, "loopCount": -1, "loopType": 1, "endPosition": {"x": 4}})");
    Watch(*t);
    t->Execute(true);
    // Forty frames are ten seconds, which is twenty passes of half a second each.
    Step(40);
    EXPECT_FALSE(t->IsCompleted());
    EXPECT_EQ(events, (Events{"start"}));
}

TEST_F(TweenComponentTest, IgnoreTimeScaleRunsAtTimeScaleZero) {
    auto* scaled = Make<MoveTween>(kMove);
    auto* unscaled =
        Make<MoveTween>(R"({"duration": 1, "ignoreTimeScale": true, "endPosition": {"x": 4}})");
    // Not set back afterwards, because the clock belongs to the engine and the next test makes a
    // new one.
    Time::SetTimeScale(0);
    scaled->Execute(true);
    unscaled->Execute(true);
    Step(4);
    EXPECT_EQ(scaled->transform().localPosition().x, 0);
    EXPECT_FALSE(scaled->IsCompleted());
    EXPECT_EQ(unscaled->transform().localPosition().x, 4);
    EXPECT_TRUE(unscaled->IsCompleted());
}

TEST_F(TweenComponentTest, EaseAndLoopsReachTheLibraryTween) {
    auto* t = Make<MoveTween>(
        R"({"duration": 1, "easeType": 5, "loopCount": 2, "loopType": 1, "endPosition": {"x": 4}})");
    t->Execute(true);
    // Halfway through the first pass, in-quad gives 0.5 * 0.5 = 0.25, and a quarter of 4 is 1. A
    // linear tween would be at 2.
    Step(2);
    EXPECT_EQ(t->transform().localPosition().x, 1);  // in-quad at half: a quarter of the way
    // Two passes of one second are eight frames, two of which have run. Completion is due only
    // after both passes, not at the first turn.
    Step(6);
    EXPECT_EQ(t->transform().localPosition().x, 0);  // yoyo: back at the start
    EXPECT_TRUE(t->IsCompleted());
}

// ---- the simple kinds, forward and backward ---------------------------------------------

struct KindCase {
    const char* name;
    // Takes the base fixture because TweenKinds is declared further down. Cases that need its
    // helpers cast the reference, which is valid since the table is only used inside a TweenKinds
    // test.
    std::function<TweenBase*(TweenComponentTest&)> make;
    std::function<Vec3(TweenBase&)> read;  // the animated value as three floats
    // One halfway value serves both directions because the cases are linear, and a linear run
    // passes the middle at half time either way.
    Vec3 start, end, halfway;
};

class TweenKinds : public TweenComponentTest {
  public:
    // Returns the base type so that tweens of different classes fit the one signature of
    // KindCase::make.
    template <class T>
    TweenBase* MakeKind(const std::string& json, Transform* parent = nullptr) {
        return Make<T>(json, {}, {}, parent);
    }
    Transform* Parent(Vec3 at, Vec3 scale = {1, 1, 1}) {
        Transform& p = engine().CreateObject("parent")->transform();
        p.SetPosition(at);
        p.SetLocalScale(scale);
        return &p;
    }
};

TEST_F(TweenKinds, EachKindPlaysForwardAndBackward) {
    const std::vector<KindCase> cases = {
        {"local move",
         [](TweenComponentTest& f) {
             // The offset and scaled parent sets the two spaces apart: local (4, 2, 0) is world
             // (8, 4, 10), so a tween that wrote world positions would fail here.
             return static_cast<TweenKinds&>(f).MakeKind<MoveTween>(
                 R"({"duration": 1, "startPosition": {"y": 2}, "endPosition": {"x": 4, "y": 2}})",
                 static_cast<TweenKinds&>(f).Parent({0, 0, 10}, {2, 2, 2}));
         },
         [](TweenBase& t) { return t.transform().localPosition(); },
         {0, 2, 0},
         {4, 2, 0},
         {2, 2, 0}},
        {"world move",
         [](TweenComponentTest& f) {
             // Same parent, read in world space. To stand at world z 1 under a parent at z 10 with
             // scale 2, the object needs a local z of (1 - 10) / 2 = -4.5.
             return static_cast<TweenKinds&>(f).MakeKind<MoveTween>(
                 R"({"duration": 1, "useLocalSpace": false, "startPosition": {"z": 1}, "endPosition": {"x": 4, "z": 1}})",
                 static_cast<TweenKinds&>(f).Parent({0, 0, 10}, {2, 2, 2}));
         },
         [](TweenBase& t) { return t.transform().position(); },
         {0, 0, 1},
         {4, 0, 1},
         {2, 0, 1}},
        {"anchored move",
         [](TweenComponentTest& f) {
             // The RectTransform is added in the prepare step, since the snap on creation already
             // writes the anchored position and the first check reads it.
             return f.Make<MoveAnchoredTween>(
                 R"({"duration": 1, "startPosition": {"x": 0, "y": -200}, "endPosition": {"x": 0, "y": 200}})",
                 {}, [](MoveAnchoredTween& c) { c.sceneObject().AddComponent<RectTransform>(); });
         },
         [](TweenBase& t) {
             Vec2 p = t.sceneObject().GetComponent<RectTransform>()->anchoredPosition();
             return Vec3{p.x, p.y, 0};
         },
         {0, -200, 0},
         {0, 200, 0},
         {0, 0, 0}},
        {"rotation",
         [](TweenComponentTest& f) {
             // The turn is judged by where the object's forward points: +z at 0 degrees, +x at 90,
             // and (sin 45, 0, cos 45) or about 0.707 each at the middle.
             return static_cast<TweenKinds&>(f).MakeKind<RotationTween>(
                 R"({"duration": 1, "startRotation": {"y": 0}, "endRotation": {"y": 90}})");
         },
         [](TweenBase& t) { return t.transform().forward(); },
         {0, 0, 1},
         {1, 0, 0},
         {0.707107f, 0, 0.707107f}},
        {"scale",
         [](TweenComponentTest& f) {
             // Each axis moves on its own: halfway x is 2, y stays 1 and z is 1.5, so a tween that
             // applied one factor to all three would be caught.
             return static_cast<TweenKinds&>(f).MakeKind<ScaleTween>(
                 R"({"duration": 1, "startScale": {"x": 1, "y": 1, "z": 1}, "endScale": {"x": 3, "y": 1, "z": 2}})");
         },
         [](TweenBase& t) { return t.transform().localScale(); },
         {1, 1, 1},
         {3, 1, 2},
         {2, 1, 1.5f}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenBase* t = c.make(*this);
        EXPECT_TRUE(Near3(c.read(*t), c.start)) << "snapped to the start on creation";
        t->Execute(true);
        Step(2);
        EXPECT_TRUE(Near3(c.read(*t), c.halfway));
        Step(2);
        EXPECT_TRUE(Near3(c.read(*t), c.end));
        EXPECT_TRUE(t->IsCompleted());
        // The target is already at the end, so the snap to the end value changes nothing visible.
        // The backward run then passes the same middle and finishes at the start.
        t->Execute(false);
        EXPECT_TRUE(Near3(c.read(*t), c.end));
        Step(2);
        EXPECT_TRUE(Near3(c.read(*t), c.halfway));
        Step(2);
        EXPECT_TRUE(Near3(c.read(*t), c.start));
        EXPECT_TRUE(t->IsCompleted());
    }
}

TEST_F(TweenKinds, WithoutTheStartOverrideCreationLeavesTheTargetAlone) {
    auto* t = Make<MoveTween>(
        R"({"overrideValueOnStart": false, "startPosition": {"x": 1}, "endPosition": {"x": 4}})",
        {7, 0, 0});
    // A snap on creation would have moved x from 7 to 1. The tween is never executed, so creation
    // is the only thing tested.
    EXPECT_EQ(t->transform().localPosition().x, 7);
}

TEST_F(TweenKinds, AnAnchoredMoveWithoutARectTransformIsLoggedNotPlayed) {
    auto* t = Make<MoveAnchoredTween>(R"({"duration": 1, "endPosition": {"x": 5, "y": 0}})");
    Watch(*t);
    t->Execute(true);
    // The start event comes even though no tween could be made. Two seconds, twice the duration,
    // then pass without a completion.
    EXPECT_EQ(events, (Events{"start"}));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "has no RectTransform"));
    Step(8);
    EXPECT_FALSE(t->IsCompleted());
}

// ---- path -----------------------------------------------------------------------------

TEST_F(TweenKinds, APathPlaysForwardFromWhereTheObjectStandsInBothDirections) {
    Transform& a = engine().CreateObject("a")->transform();
    Transform& b = engine().CreateObject("b")->transform();
    a.SetPosition({4, 0, 0});
    b.SetPosition({4, 0, 4});
    auto* t = Make<PathProbe>(R"({"duration": 1})", {0, 0, 0}, [&](PathProbe& p) {
        p.path = {&a, &b};
    });
    a.SetPosition({100, 0, 0});  // the points were taken on creation
    ASSERT_EQ(t->pathPos.size(), 2u);
    EXPECT_TRUE(Near3(t->transform().position(), {0, 0, 0}));  // nothing snapped
    // The flag does not reverse a path: both rounds expect the same positions at the same times.
    for (bool straight : {true, false}) {
        SCOPED_TRACE(straight);
        // A path begins where the object stands, and the first round leaves it at (4, 0, 4), so it
        // is put back to give both rounds the same route.
        t->transform().SetPosition({0, 0, 0});
        t->Execute(straight);
        // The route is 4 + 4 = 8 units in one second, or 2 per frame. One frame gives (2, 0, 0),
        // and three give 6 units, which is the whole first leg and 2 along the second.
        Step();
        EXPECT_TRUE(Near3(t->transform().position(), {2, 0, 0}));  // straight segments
        EXPECT_TRUE(Near3(t->transform().forward(), {0, 0, 1}));   // not turned along the path
        Step(2);
        EXPECT_TRUE(Near3(t->transform().position(), {4, 0, 2}));
        Step();
        EXPECT_TRUE(Near3(t->transform().position(), {4, 0, 4}));
        EXPECT_TRUE(t->IsCompleted());
    }
}

// A tile made at the origin and then laid at its place carries its bar's path along: the
// points are kept in the frame of the bar's parent; a parent that stays makes no difference.
TEST_F(TweenKinds, APathFollowsTheParentMovedAfterCreation) {
    // The unmoved tile is the control case, and the second is shifted by 30 along z. The same
    // offsets must hold in both.
    for (Vec3 moved : {Vec3{0, 0, 0}, Vec3{0, 0, 30}}) {
        SCOPED_TRACE(moved.z);
        Transform& tile = engine().CreateObject("tile")->transform();
        Transform& a = engine().CreateObject("a", &tile)->transform();
        Transform& b = engine().CreateObject("b", &tile)->transform();
        a.SetLocalPosition({0, 3, 4});  // two legs of 5 at constant speed
        b.SetLocalPosition({0, 3, 9});
        auto* t = Make<PathProbe>(R"({"duration": 1})", {0, 0, 0},
                                  [&](PathProbe& p) {
                                      p.path = {&a, &b};
                                  },
                                  &tile);
        // Moved after Make took the points but before the run. The child travels with the tile, so
        // the run starts at z 30 and must pass (0, 3, 34), not the old (0, 3, 4).
        tile.SetPosition(moved);
        a.SetLocalPosition({9, 9, 9});  // the path transforms themselves no longer count
        t->Execute(true);
        // The first leg is 5 units, as 3 and 4 make 5, and so is the second. Half the time
        // therefore ends exactly on the first point.
        Step(2);
        EXPECT_TRUE(Near3(t->transform().position(), moved + Vec3{0, 3, 4}));
        Step(2);
        EXPECT_TRUE(Near3(t->transform().position(), moved + Vec3{0, 3, 9}));
    }
}

TEST_F(TweenKinds, APathWithMissingOrNoPointsIsLoggedAndNeverCrashes) {
    Transform& gone = engine().CreateObject("gone")->transform();
    auto* t = Make<PathProbe>(R"({"duration": 0.5})", {1, 1, 1}, [&](PathProbe& p) {
        p.path = {&gone};
        // Destroyed at once and before the object goes live, so the reference is already dead when
        // the points are taken.
        engine().DestroyImmediate(&gone.sceneObject());
    });
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "path point 0 is missing"));
    EXPECT_TRUE(t->pathPos.empty());
    t->Execute(true);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "has no points"));
    Step(3);
    // Unlike the anchored move without its RectTransform, a path without points still completes,
    // and the object stays where it was.
    EXPECT_TRUE(t->IsCompleted());
    EXPECT_TRUE(Near3(t->transform().position(), {1, 1, 1}));
}

// ---- whole transform --------------------------------------------------------------------

TEST_F(TweenKinds, TransformTweenRecordsItsStartAndMovesNothingOnCreation) {
    SceneObject* endObject = engine().CreateObject("end");
    // Turn and scale are set before the object goes live so that the recorded start differs from
    // the defaults. The end object keeps its default pose, so any snap toward it would show.
    auto* t = Make<TransformProbe>(R"({"duration": 1})", {1, 2, 3}, [&](TransformProbe& p) {
        p.transform().SetLocalEulerAngles({0, 30, 0});
        p.transform().SetLocalScale({2, 2, 2});
        p.end = &endObject->transform();
    });
    EXPECT_TRUE(Near3(t->startPos, {1, 2, 3}));
    EXPECT_TRUE(Near3(t->startRotation, {0, 30, 0}));
    EXPECT_TRUE(Near3(t->startScale, {2, 2, 2}));
    EXPECT_TRUE(Near3(t->transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near3(t->transform().localScale(), {2, 2, 2}));
}

TEST_F(TweenKinds, TransformTweenPlaysAllThreeTowardEndAndBack) {
    Transform& end = engine().CreateObject("end")->transform();
    end.SetLocalPosition({4, 0, 0});
    end.SetLocalEulerAngles({0, 90, 0});
    end.SetLocalScale({3, 3, 3});
    auto* t = Make<TransformProbe>(R"({"duration": 1, "needScale": false})", {},
                                   [&](TransformProbe& p) { p.end = &end; });
    Watch(*t);
    t->Execute(true);
    Step(4);
    EXPECT_TRUE(Near3(t->transform().localPosition(), {4, 0, 0}));
    EXPECT_TRUE(Near3(t->transform().forward(), {1, 0, 0}));
    // The scale tween runs whatever the flags say; the flags only choose what is snapped.
    EXPECT_TRUE(Near3(t->transform().localScale(), {3, 3, 3}));
    EXPECT_EQ(events, (Events{"start", "complete"}));

    // `end` is read at each execution; the backward snap sets only the flagged channels.
    end.SetLocalPosition({8, 0, 0});
    // Position and scale are moved off both ends so that a snap can be seen: the position jumps to
    // 8, while the scale, whose flag is off, keeps its 5.
    t->transform().SetLocalPosition({0, 5, 0});
    t->transform().SetLocalScale({5, 5, 5});
    t->Execute(false);
    EXPECT_TRUE(Near3(t->transform().localPosition(), {8, 0, 0}));
    EXPECT_TRUE(Near3(t->transform().localScale(), {5, 5, 5}));
    // Halfway back, the position is midway between 8 and the recorded start 0, and the scale is (5
    // + 1) / 2 = 3.
    Step(2);
    EXPECT_TRUE(Near3(t->transform().localPosition(), {4, 0, 0}));
    EXPECT_TRUE(Near3(t->transform().localScale(), {3, 3, 3}));  // from 5 toward the start, 1
    Step(2);
    EXPECT_TRUE(Near3(t->transform().localPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near3(t->transform().forward(), {0, 0, 1}));
    EXPECT_TRUE(t->IsCompleted());
}

TEST_F(TweenKinds, InterruptingATransformTweenRewindsOnlyItsMove) {
    Transform& end = engine().CreateObject("end")->transform();
    end.SetLocalPosition({4, 0, 0});
    end.SetLocalScale({3, 3, 3});
    auto* t = Make<TransformProbe>(R"({"duration": 1, "overrideValueOnExecute": false})", {},
                                   [&](TransformProbe& p) { p.end = &end; });
    Watch(*t);
    t->Execute(true);
    // Half a second in, the position is at 2 and the scale, going from 1 to 3, is at 2 as well.
    Step(2);
    EXPECT_TRUE(Near3(t->transform().localScale(), {2, 2, 2}));
    t->Execute(false);
    EXPECT_TRUE(Near3(t->transform().localPosition(), {0, 0, 0}));  // the move was rewound
    EXPECT_TRUE(Near3(t->transform().localScale(), {2, 2, 2}));     // the scale was not
    // By now the older scale tween has reached its own end, 3. The 1.5 expected below is halfway
    // from 2 to 1, so it can only come from the newer tween.
    Step(2);
    // Both scale tweens run; the newer one (from 2 toward 1) writes last.
    EXPECT_TRUE(Near3(t->transform().localScale(), {1.5f, 1.5f, 1.5f}));
    Step(2);
    // The older scale tween ran to its end without raising an event of its own. The single
    // complete belongs to the second execution.
    EXPECT_EQ(events, (Events{"start", "start", "complete"}));
}

// Turns authored without a mode go the long way, by their euler angles: 0 to 270 degrees
// about y passes 135 halfway (the short way would pass -45).
TEST_F(TweenKinds, TurnsInterpolateEulerAnglesUnlessAuthoredOtherwise) {
    Transform& end = engine().CreateObject("end")->transform();
    end.SetLocalEulerAngles({0, 270, 0});
    // At 135 degrees forward is about (0.707, 0, -0.707). The short way would give the opposite
    // vector, so the two routes cannot be confused.
    const Vec3 halfway{std::sin(135 * kDeg2Rad), 0, std::cos(135 * kDeg2Rad)};
    struct Case {
        const char* what;
        std::function<TweenBase*()> make;
    };
    const Case cases[] = {
        {"rotation tween",
         [&] {
             return Make<RotationTween>(
                 R"({"duration": 1, "startRotation": {"y": 0}, "endRotation": {"y": 270}})");
         }},
        {"transform tween",
         [&] {
             return Make<TransformProbe>(R"({"duration": 1})", {},
                                         [&](TransformProbe& p) { p.end = &end; });
         }},
    };
    for (const Case& k : cases) {
        TweenBase* t = k.make();
        t->Execute(true);
        Step(2);
        EXPECT_TRUE(Near3(t->transform().forward(), halfway)) << k.what;
    }
}

// A transform tween snaps the rotation too unless told not to: played backward, it starts
// from the end's rotation.
TEST_F(TweenKinds, TransformTweenSnapsTheRotationByDefault) {
    Transform& end = engine().CreateObject("end")->transform();
    end.SetLocalEulerAngles({0, 90, 0});
    auto* t =
        Make<TransformProbe>(R"({"duration": 1})", {}, [&](TransformProbe& p) { p.end = &end; });
    // Turned by hand to face -x, opposite to the end's +x. No frame runs between Execute and the
    // check, so only the snap can have turned it.
    t->transform().SetLocalEulerAngles({0, -90, 0});
    t->Execute(false);
    EXPECT_TRUE(Near3(t->transform().forward(), {1, 0, 0}));
}

TEST_F(TweenKinds, TransformTweenWithoutEndIsLoggedNotPlayed) {
    auto* t = Make<TransformProbe>(R"({"duration": 1})", {1, 0, 0});
    // Played backward because that is the direction that would first snap to the end. The
    // unchanged position shows that the missing reference is caught before the snap.
    t->Execute(false);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "'end' is not set"));
    EXPECT_TRUE(Near3(t->transform().localPosition(), {1, 0, 0}));
    EXPECT_FALSE(t->curTween.IsActive());
}

// ---- authored settings ------------------------------------------------------------------

TEST_F(TweenComponentTest, UnknownEnumerationValuesAreLoadErrorsNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"easeType": 32})", "easeType"},
        {R"({"loopType": 3})", "loopType"},
        {R"({"rotateMode": 4})", "rotateMode"},
        {R"({"easeType": -1})", "easeType"},
    };
    // The cases cover values above the known ones and one below zero. A rotation tween serves for
    // all of them because it reads the rotate mode as well as the ease and loop settings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SceneObject* o = engine().CreateObject("o");
        // The object stays inactive for good, so a component whose settings were refused never
        // goes live.
        o->SetActive(false);
        auto* t = o->AddComponent<RotationTween>();
        JsonReader reader("scenes/Level_1.scene.json");
        EXPECT_FALSE(ReadJson(reader, nlohmann::json::parse(c.json), *t));
        // The name is looked for within its quotes, so the message must name exactly this field
        // and not merely contain the word.
        EXPECT_NE(reader.error().find(std::string("'") + c.field + "'"), std::string::npos)
            << reader.error();
        EXPECT_NE(reader.error().find("unknown value"), std::string::npos) << reader.error();
    }
}

}  // namespace
