/*
 * Checks the engine's clock and the routines that wait on it. Tests feed Frame chosen real
 * durations and compare counts of physics steps, deltas and the frame numbers at which routines
 * resumed. Two small components do the recording: one notes the deltas seen in physics steps and
 * frames, the other runs coroutines that write to a log after each wait. The routine tests also
 * stop or destroy the owner midway and check that the engine drops its entries.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Reads the same Time::deltaTime() in both callbacks; the value depends on where it is called, a
// fixed step inside OnPhysicsStep and the scaled frame delta inside OnFrame.
class StepCounter : public Component {
  public:
    int physicsSteps = 0;
    std::vector<float> frameDeltas;
    std::vector<float> stepDeltas;
    void OnPhysicsStep() override {
        ++physicsSteps;
        stepDeltas.push_back(Time::deltaTime());
    }
    void OnFrame() override { frameDeltas.push_back(Time::deltaTime()); }
};

class TimeTest : public testing_support::EngineFixture {};

TEST_F(TimeTest, TimeScaleScalesDeltaAndPhysicsSteps) {
    struct Case {
        float scale;
        int frames;
        float frameDelta;
        int expectedSteps;
        float expectedDelta;
    };
    // 0.1 s of real time per frame, 10 frames: 1 s real.
    std::vector<Case> cases = {
        {1.0f, 10, 0.1f, 50, 0.1f},
        {2.0f, 10, 0.1f, 100, 0.2f},
        {0.0f, 10, 0.1f, 0, 0.0f},
        {0.5f, 10, 0.1f, 25, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // A new engine starts its clock at zero; with a shared one the unscaled time would add up
        // over the cases and miss 1.0.
        engine_ = std::make_unique<Engine>();
        auto* s = engine().CreateObject("s")->AddComponent<StepCounter>();
        Time::SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i)
            engine().Frame(c.frameDelta);
        EXPECT_EQ(s->physicsSteps, c.expectedSteps);
        EXPECT_NEAR(s->frameDeltas.back(), c.expectedDelta, 1e-6);
        EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
        EXPECT_NEAR(Time::time(), c.scale * 1.0, 1e-5);
        for (float d : s->stepDeltas)
            EXPECT_FLOAT_EQ(d, 0.02f);  // fixed length inside steps
    }
}

TEST_F(TimeTest, LongFrameIsCappedSoStepsDoNotPileUp) {
    auto* s = engine().CreateObject("s")->AddComponent<StepCounter>();
    engine().Frame(5.0f);  // a stall: at most maximumDeltaTime of scaled time is simulated
    // The small addition keeps a quotient that falls just below a whole number through float
    // rounding from being cut down by one.
    EXPECT_EQ(s->physicsSteps, static_cast<int>(Time::maximumDeltaTime() / 0.02f + 1e-4));
    EXPECT_NEAR(s->frameDeltas.back(), Time::maximumDeltaTime(), 1e-6);
    EXPECT_EQ(Time::frameCount(), 1);
}

// Each routine logs a tag after its wait, mostly with the frame number, so that one list shows
// both when and in which order they resumed.
class Waiter : public Component {
  public:
    std::vector<std::string> log;
    Routine Scaled() {
        log.push_back("start");
        co_await WaitSeconds(1.0f);
        log.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Routine Real() {
        co_await WaitSecondsRealtime(1.0f);
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine Frames() {
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await NextFixedStep();
        // Records whether the routine was resumed while a step was running or once the steps were
        // done.
        log.push_back(std::string("fixed:") + (Time::inFixedStep() ? "in" : "after"));
    }
    bool flag = false;
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("until@" + std::to_string(Time::frameCount()));
    }
};

TEST_F(TimeTest, RoutinesWaitScaledOrRealTimeFramesAndConditions) {
    auto* w = engine().CreateObject("w")->AddComponent<Waiter>();
    Time::SetTimeScale(0.5f);
    w->StartRoutine(w->Scaled());
    w->StartRoutine(w->Real());
    w->StartRoutine(w->Frames());
    w->StartRoutine(w->Until());
    EXPECT_EQ(w->log, std::vector<std::string>{"start"});  // ran at once up to its first wait
    // A frame adds 0.25 s real and 0.125 s scaled, so the real wait of 1 s ends in frame 4 and the
    // scaled one in frame 8. The flag is raised after frame 10 and noticed in frame 11.
    for (int i = 0; i < 10; ++i)
        engine().Frame(0.25f);  // 2.5 s real, 1.25 s scaled
    w->flag = true;
    engine().Frame(0.25f);
    std::vector<std::string> expected = {"start",  "next@1",   "fixed:after",
                                         "real@4", "scaled@8", "until@11"};
    EXPECT_EQ(w->log, expected);
    EXPECT_EQ(engine().RoutineCount(), 0u);
}

TEST_F(TimeTest, ScaledWaitStandsStillAtTimeScaleZeroButRealWaitGoesOn) {
    auto* w = engine().CreateObject("w")->AddComponent<Waiter>();
    Time::SetTimeScale(0);
    w->StartRoutine(w->Scaled());
    w->StartRoutine(w->Real());
    for (int i = 0; i < 120; ++i)
        engine().Frame(1.0f / 60);
    // The 120 frames last 2 s: the real wait ends at frame 60, while the scaled one has gathered
    // no time at all.
    EXPECT_EQ(w->log, (std::vector<std::string>{"start", "real@60"}));
}

TEST_F(TimeTest, RoutinesStopWithTheirObject) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Waiter&)> stop;
    };
    // The first and last cases leave the component alive, the middle two destroy it, one of them
    // together with its object.
    std::vector<Case> cases = {
        {"deactivated", [](Engine&, Waiter& w) { w.sceneObject().SetActive(false); }},
        {"destroyed", [](Engine& e, Waiter& w) { e.Destroy(&w.sceneObject()); }},
        {"component destroyed", [](Engine& e, Waiter& w) { e.DestroyImmediate(&w); }},
        {"stopped", [](Engine&, Waiter& w) { w.StopAllRoutines(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine_ = std::make_unique<Engine>();
        SceneObject* o = engine().CreateObject("w");
        auto* w = o->AddComponent<Waiter>();
        w->StartRoutine(w->Scaled());
        engine().Frame(0.5f);
        // Tells afterwards whether the component still exists; the plain pointer `w` may dangle by
        // then.
        Ref<Waiter> alive(w);
        // Stopped 0.5 s into a wait of 1 s. The five frames that follow would finish the wait if
        // the routine were still running.
        c.stop(engine(), *w);
        for (int i = 0; i < 5; ++i)
            engine().Frame(0.5f);
        EXPECT_EQ(engine().RoutineCount(), 0u);
        if (alive) {
            // Deactivation does not restart the routine on reactivation.
            o->SetActive(true);
            engine().Frame(0.5f);
            EXPECT_EQ(w->log, std::vector<std::string>{"start"});
        }
    }
}

// The entry of a routine whose object has been freed is not read through its old owner when
// another object is switched off before the routines next run (a use after free otherwise,
// seen by the address sanitizer).
TEST_F(TimeTest, SwitchingOffAfterARoutinesObjectWasFreedTouchesNoFreedMemory) {
    auto* w = engine().CreateObject("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Scaled());
    // The second routine is needed so that switching its object off makes the engine go through
    // entries while the freed one may still be listed.
    auto* other = engine().CreateObject("other")->AddComponent<Waiter>();
    other->StartRoutine(other->Scaled());
    engine().Destroy(&w->sceneObject());
    engine().Frame(0.1f);  // freed at the end of this frame
    other->sceneObject().SetActive(false);
    engine().Frame(0.1f);
    EXPECT_EQ(engine().RoutineCount(), 0u);
}

TEST_F(TimeTest, RoutineOnInactiveObjectIsRefusedWithAnError) {
    SceneObject* o = engine().CreateObject("w");
    auto* w = o->AddComponent<Waiter>();
    o->SetActive(false);
    // Calling Scaled() merely creates the coroutine. The log stays empty because the refused
    // routine is not run even up to its first wait.
    w->StartRoutine(w->Scaled());
    EXPECT_TRUE(w->log.empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "is inactive"));
}

}  // namespace
