/*
 * Runs Animator on small rigs of named scene objects and checks the states it enters, the fades
 * between them and the poses it writes to the bones. A test attaches a controller, writes
 * parameters, moves time on and then reads state names and transforms. Parameter writes change the
 * state only when the animator is next updated, so each check follows an Advance or an engine
 * frame. Most tests step the animator directly for exact times; those about enabling, activation
 * and time scale use engine frames. The last fixture gets its controllers through a scene file
 * instead.
 */
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/animation/animator.h"
#include "platform/animation/clip_library.h"
#include "platform/animation/controllers.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/serialization/json_read.h"
#include "player/HamsterAnimatorController.h"
#include "support/assets_fixture.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// One step of the direct tests: 0.1 s is 6 steps, 0.25 s is 15.
constexpr float kDt = 1.0f / 60.0f;

class AnimatorTest : public testing_support::EngineFixture {
  protected:
    // A hamster rig in the documented naming, standing at rest. `twisted` gives the leg bones
    // other local axes (as a rig exported from elsewhere might have).
    SceneObject* MakeRig(const char* name = "Hamster", bool twisted = false) {
        SceneObject* root = engine().CreateObject(name);
        // Positions are relative to the parent, so they add up down the chain: the pelvis is at
        // height 1 and a foot at 1 - 0.45 - 0.45 = 0.1. The returned transform serves as parent
        // for the next bone.
        auto bone = [&](const char* boneName, Transform* parent, Vec3 at) {
            SceneObject* o = engine().CreateObject(boneName, parent);
            o->transform().SetLocalPosition(at);
            return &o->transform();
        };
        Transform* pelvis = bone("Pelvis", &root->transform(), {0, 1, 0});
        Transform* spine = bone("Spine", pelvis, {0, 0.3f, 0});
        bone("Head", spine, {0, 0.4f, 0});
        // Side 0 is the left one, at negative x; the suffix is part of the name by which the
        // animator finds the bone.
        for (int side = 0; side < 2; ++side) {
            float x = side == 0 ? -1.0f : 1.0f;
            std::string s = side == 0 ? "_L" : "_R";
            Transform* ua = bone(("UpperArm" + s).c_str(), spine, {0.25f * x, 0.3f, 0});
            Transform* la = bone(("LowerArm" + s).c_str(), ua, {0, -0.25f, 0});
            bone(("Hand" + s).c_str(), la, {0, -0.2f, 0});
            Transform* ul = bone(("UpperLeg" + s).c_str(), pelvis, {0.15f * x, 0, 0});
            Transform* ll = bone(("LowerLeg" + s).c_str(), ul, {0, -0.45f, 0});
            bone(("Foot" + s).c_str(), ll, {0, -0.45f, 0});
            if (twisted) {
                // Same rest pose in the world, but the leg's own axes turned 90° about y.
                Quat q = Quat::AngleAxis(90, Vec3::Up());
                ul->SetLocalRotation(q);
                // The upper leg's turn is undone here, in both position and rotation, so the lower
                // leg and foot keep the place and axes they have in the plain rig. Only the upper
                // leg ends up with turned axes.
                ll->SetLocalPosition(q.Inverse() * Vec3{0, -0.45f, 0});
                ll->SetLocalRotation(q.Inverse());
            }
        }
        return root;
    }
    // The data is copied into a shared constant, so the caller's object may change or go away
    // afterwards.
    Animator* MakeAnimator(SceneObject* rig, const AnimatorControllerData& data) {
        auto* a = rig->AddComponent<Animator>();
        a->SetController(std::make_shared<const AnimatorControllerData>(data));
        return a;
    }
    // The small margin keeps rounding in the summed time from adding a step: without it, a sum
    // just under 0.1 after six steps would run a seventh.
    static void Run(Animator& a, float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += kDt)
            a.Advance(kDt);
    }
    // The offset from one bone to another in world axes, used for shoulder and hand as well. The
    // rigs stand unturned, so z reads as forward and y as up.
    static Vec3 FootFromHip(Animator& a, Bone upper, Bone foot) {
        return a.bone(foot)->position() - a.bone(upper)->position();
    }
};

TEST_F(AnimatorTest, BindsBonesByNameAndStartsInTheDefaultState) {
    SceneObject* rig = MakeRig();
    Animator* a = MakeAnimator(rig, HamsterControllerData());
    for (int i = 0; i < kBoneCount; ++i)
        EXPECT_NE(a->bone(static_cast<Bone>(i)), nullptr) << BoneName(static_cast<Bone>(i));
    EXPECT_EQ(a->bone(Bone::Root), &rig->transform());
    // Attaching a controller binds the bones but enters no state; the first Advance does that, and
    // without a fade.
    EXPECT_EQ(a->currentStateName(), "");
    a->Advance(kDt);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FALSE(a->isInTransition());
}

TEST_F(AnimatorTest, RigBuiltAfterTheAnimatorIsFoundByItsFirstUpdate) {
    SceneObject* root = engine().CreateObject("Hamster");
    auto* a = root->AddComponent<Animator>();
    a->SetController(BuiltinController("Hamster"));
    // Asking too early gives null, and that miss must not be remembered: the pelvis added next has
    // to be found by the first update.
    EXPECT_EQ(a->bone(Bone::Pelvis), nullptr);
    Transform* pelvis = &engine().CreateObject("Pelvis", &root->transform())->transform();
    a->Advance(kDt);
    EXPECT_EQ(a->bone(Bone::Pelvis), pelvis);
}

TEST_F(AnimatorTest, HamsterStatesFollowTheParametersTheGameWrites) {
    Animator* a = MakeAnimator(MakeRig(), HamsterControllerData());
    a->Advance(kDt);
    struct Step {
        bool isRunning;
        float runningState;
        const char* state;
    };
    // Each row asks for a state other than the one before it, so each must start a fade. The sixth
    // row changes both parameters at once, going from Reach straight to Run.
    const Step steps[] = {
        {true, 0, "Run"},    {true, 1, "RunReach"}, {false, 1, "Reach"}, {false, 0, "Idle"},
        {false, 1, "Reach"}, {true, 0, "Run"},      {false, 0, "Idle"},
    };
    for (const Step& s : steps) {
        a->SetBool("IsRunning", s.isRunning);
        a->SetFloat("RunningState", s.runningState);
        // A single step must start the fade, and the 15 steps after it must be enough to finish
        // it.
        a->Advance(kDt);
        EXPECT_TRUE(a->isInTransition()) << s.state;
        EXPECT_EQ(a->nextStateName(), s.state);
        Run(*a, 0.25f);
        EXPECT_FALSE(a->isInTransition()) << s.state;
        EXPECT_EQ(a->currentStateName(), s.state);
    }
    // A misspelt or mistyped parameter would log a warning, so this also shows that the names used
    // here are the controller's own.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(AnimatorTest, RunningSpeedScalesTheRunCycle) {
    Animator* slow = MakeAnimator(MakeRig("A"), HamsterControllerData());
    Animator* fast = MakeAnimator(MakeRig("B"), HamsterControllerData());
    // Play puts both straight into Run, so no fade takes part of the measured time. IsRunning is
    // set as well to keep them there.
    for (Animator* a : {slow, fast}) {
        a->SetBool("IsRunning", true);
        a->Play("Run");
    }
    slow->SetFloat("RunningSpeed", 1);
    fast->SetFloat("RunningSpeed", 2.35f);
    Run(*slow, 0.5f);
    Run(*fast, 0.5f);
    EXPECT_NEAR(slow->normalizedTime(), 0.5f, 1e-3f);
    // 0.5 s at speed 2.35 gives 1.175: the time counts on past 1 instead of wrapping after a whole
    // cycle.
    EXPECT_NEAR(fast->normalizedTime(), 0.5f * 2.35f, 1e-3f);
}

TEST_F(AnimatorTest, RunCycleSwingsLegsOppositeAndArmsAgainstThem) {
    Animator* a = MakeAnimator(MakeRig(), HamsterControllerData());
    a->SetBool("IsRunning", true);
    a->Play("Run", 0.25f);  // a quarter cycle: the left leg is furthest forward
    // A step of zero writes the pose for the exact phase given to Play without moving on from it.
    a->Advance(0);
    float leftFoot = FootFromHip(*a, Bone::UpperLegL, Bone::FootL).z;
    float rightFoot = FootFromHip(*a, Bone::UpperLegR, Bone::FootR).z;
    // The hands are compared with each other and not with zero, so the check holds even if the
    // arms are bent and both hands are in front.
    float leftHand = FootFromHip(*a, Bone::UpperArmL, Bone::HandL).z;
    float rightHand = FootFromHip(*a, Bone::UpperArmR, Bone::HandR).z;
    EXPECT_GT(leftFoot, 0.1f);
    EXPECT_LT(rightFoot, -0.1f);
    EXPECT_LT(leftHand, rightHand) << "the left arm swings back while the left leg is forward";

    // Half a cycle later the legs must have changed places.
    a->Play("Run", 0.75f);
    a->Advance(0);
    EXPECT_LT(FootFromHip(*a, Bone::UpperLegL, Bone::FootL).z, -0.1f);
    EXPECT_GT(FootFromHip(*a, Bone::UpperLegR, Bone::FootR).z, 0.1f);

    a->Play("Reach");
    a->Advance(0);
    // At rest the hand hangs 0.45 below the shoulder, so 0.3 above it is only reached with the arm
    // well raised.
    EXPECT_GT(FootFromHip(*a, Bone::UpperArmL, Bone::HandL).y, 0.3f) << "arms up";
    EXPECT_GT(FootFromHip(*a, Bone::UpperArmR, Bone::HandR).y, 0.3f);
}

// If the swing were applied about the bone's own axes, the turned upper leg would move its foot
// sideways along x instead of forward. Both rigs are posed at the same phase, so any difference
// comes from the axes.
TEST_F(AnimatorTest, PoseReadsInCharacterAxesWhateverTheBoneAxes) {
    Animator* plain = MakeAnimator(MakeRig("Plain"), HamsterControllerData());
    Animator* twisted = MakeAnimator(MakeRig("Twisted", true), HamsterControllerData());
    for (Animator* a : {plain, twisted}) {
        a->Play("Run", 0.3f);
        a->Advance(0);
    }
    for (Bone b : {Bone::FootL, Bone::FootR}) {
        Bone hip = b == Bone::FootL ? Bone::UpperLegL : Bone::UpperLegR;
        Vec3 p = FootFromHip(*plain, hip, b), t = FootFromHip(*twisted, hip, b);
        EXPECT_NEAR(p.x, t.x, 1e-4f);
        EXPECT_NEAR(p.y, t.y, 1e-4f);
        EXPECT_NEAR(p.z, t.z, 1e-4f);
    }
}

TEST_F(AnimatorTest, CrossfadeBlendsThenEndsExactlyInTheTargetPose) {
    Animator* faded = MakeAnimator(MakeRig("Faded"), HamsterControllerData());
    Animator* direct = MakeAnimator(MakeRig("Direct"), HamsterControllerData());
    faded->Advance(0);  // enters Idle
    faded->SetBool("IsRunning", true);
    direct->SetBool("IsRunning", true);
    direct->Play("Run");

    // Taken before the fade starts, as one end of the blend.
    Quat idleLeg = faded->bone(Bone::UpperLegL)->localRotation();
    // Both animators get the same steps, so Run is at the same time in each. This needs the target
    // clip to start from zero and play on during the fade.
    faded->Advance(0.1f);
    direct->Advance(0.1f);
    ASSERT_TRUE(faded->isInTransition());
    // 0.1 s into the fade is half way, so it lasts 0.2 s and the next 0.1 s ends it exactly.
    EXPECT_NEAR(faded->transitionProgress(), 0.5f, 1e-4f);
    Quat mid = faded->bone(Bone::UpperLegL)->localRotation();
    Quat runLeg = direct->bone(Bone::UpperLegL)->localRotation();
    // The blend must be clearly away from both ends; a fade that jumped at once, or waited until
    // its end, would fail one of these.
    EXPECT_GT(Angle(mid, idleLeg), 1.0f);
    EXPECT_GT(Angle(mid, runLeg), 1.0f);

    faded->Advance(0.1f);
    direct->Advance(0.1f);
    EXPECT_FALSE(faded->isInTransition());
    EXPECT_EQ(faded->currentStateName(), "Run");
    // At 0.2 s into Run no trace of Idle may be left in the bones compared, neither in rotation
    // nor in position.
    for (int i = 1; i < kBoneCount; ++i) {
        Bone b = static_cast<Bone>(i);
        EXPECT_LT(Angle(faded->bone(b)->localRotation(), direct->bone(b)->localRotation()), 0.01f)
            << BoneName(b);
        EXPECT_NEAR(Distance(faded->bone(b)->localPosition(), direct->bone(b)->localPosition()), 0,
                    1e-5f);
    }
}

TEST_F(AnimatorTest, AnyStateTriggerInterruptsACrossfadeWithoutAJump) {
    Animator* a = MakeAnimator(MakeRig(), HamsterControllerData());
    a->Advance(0);
    a->SetBool("IsRunning", true);
    // Six steps leave the fade from Idle to Run about half done, so the trigger arrives in the
    // middle of it.
    Run(*a, 0.1f);
    ASSERT_TRUE(a->isInTransition());
    Quat before = a->bone(Bone::UpperArmL)->localRotation();
    a->SetTrigger("Lose");
    a->Advance(kDt);
    EXPECT_EQ(a->nextStateName(), "Lose");
    // The new fade has to begin from the blended pose on show. Starting from the pure Idle or Run
    // pose would make the arm jump within this one step.
    EXPECT_LT(Angle(before, a->bone(Bone::UpperArmL)->localRotation()), 5.0f);
    Run(*a, 0.5f);
    EXPECT_EQ(a->currentStateName(), "Lose");
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    using M = AnimatorConditionMode;
    AnimatorControllerData c;
    c.Parameter("Go", AnimatorParameterType::Trigger);
    // No default state is named, so the machine starts in A, the first one added.
    c.State("A", "idle");
    c.State("B", "win");
    // With a duration of 0 the change is complete within the Advance that takes it, so B is
    // already the current state in the check after one step.
    c.Transition("A", "B", {When("Go", M::If)}, 0);
    c.Transition("B", "A", {}, 0).hasExitTime = true;  // back after one play of B
    Animator* a = MakeAnimator(MakeRig(), c);
    a->Advance(kDt);
    a->SetTrigger("Go");
    EXPECT_TRUE(a->IsTriggerSet("Go"));
    a->Advance(kDt);
    EXPECT_EQ(a->currentStateName(), "B");
    EXPECT_FALSE(a->IsTriggerSet("Go"));
    Run(*a, 1.0f);  // B's clip is 0.9 s: back to A, and the used trigger does not send it again
    EXPECT_EQ(a->currentStateName(), "A");
    // A second longer in A shows that the trigger was really used up; had it stayed set, the
    // machine would be sent to B again.
    Run(*a, 1.0f);
    EXPECT_EQ(a->currentStateName(), "A");

    // Set and reset with no update between them, the trigger leaves no trace.
    a->SetTrigger("Go");
    a->ResetTrigger("Go");
    a->Advance(kDt);
    EXPECT_EQ(a->currentStateName(), "A");
}

TEST_F(AnimatorTest, WinCheersThenDancesTheChosenDance) {
    Animator* one = MakeAnimator(MakeRig("One"), HamsterControllerData());
    Animator* two = MakeAnimator(MakeRig("Two"), HamsterControllerData());
    // A second animator with dance 2 serves as the control: equal ids must give equal poses, so
    // the difference between one and two comes from the id and not from chance or timing.
    Animator* twoAgain = MakeAnimator(MakeRig("TwoAgain"), HamsterControllerData());
    one->SetInteger("DancingId", 1);
    two->SetInteger("DancingId", 2);
    twoAgain->SetInteger("DancingId", 2);
    for (Animator* a : {one, two, twoAgain}) {
        a->Advance(kDt);
        a->SetTrigger("Win");
        Run(*a, 0.3f);
        EXPECT_EQ(a->currentStateName(), "Win");
        // No further trigger is set: Win leads to Dance by itself once the cheer has played.
        Run(*a, 2.0f);
        EXPECT_EQ(a->currentStateName(), "Dance");
    }
    // All three have run the same number of steps, so their poses are compared at the same moment
    // of the dance.
    EXPECT_GT(Angle(one->bone(Bone::UpperArmL)->localRotation(),
                    two->bone(Bone::UpperArmL)->localRotation()),
              5.0f);
    EXPECT_LT(Angle(two->bone(Bone::UpperArmL)->localRotation(),
                    twoAgain->bone(Bone::UpperArmL)->localRotation()),
              0.01f);
}

TEST_F(AnimatorTest, IsDancingTriggerStartsTheDanceFromAnyState) {
    Animator* a = MakeAnimator(MakeRig(), HamsterControllerData());
    a->SetBool("IsRunning", true);
    // Long enough for the fade into Run to end, so the trigger is taken from a settled state other
    // than the default.
    Run(*a, 0.5f);
    ASSERT_EQ(a->currentStateName(), "Run");
    a->SetTrigger("IsDancing");
    Run(*a, 0.5f);
    EXPECT_EQ(a->currentStateName(), "Dance");
    Run(*a, 1.0f);  // IsRunning stays true on the ground: the dance goes on
    EXPECT_EQ(a->currentStateName(), "Dance");
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedOnceAndIgnored) {
    Animator* a = MakeAnimator(MakeRig(), HamsterControllerData());
    // Two writes to the same unknown name give one warning, neither value is kept, and the read
    // below returns 0 without a further warning.
    a->SetFloat("Speed", 3);
    a->SetFloat("Speed", 4);
    EXPECT_EQ(a->GetFloat("Speed"), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'Speed'"));

    // A write of the wrong type is dropped, not converted: 1 does not become true. Together with
    // the write to DancingId it brings the count from 1 to 3.
    a->SetFloat("IsRunning", 1);  // a bool
    EXPECT_FALSE(a->GetBool("IsRunning"));
    a->SetTrigger("DancingId");  // an int
    EXPECT_EQ(Log::Count(LogLevel::Warning), 3);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "is a bool, not a float"));
    a->Advance(kDt);
    EXPECT_EQ(a->currentStateName(), "Idle");

    // An animator without a controller warns about the write, and can still be advanced without
    // entering a state.
    auto* bare = engine().CreateObject("Bare")->AddComponent<Animator>();
    bare->SetBool("IsOpen", true);
    bare->Advance(kDt);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no controller"));
    EXPECT_EQ(bare->currentStateName(), "");
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesThePose) {
    SceneObject* rig = MakeRig();
    auto* a = rig->AddComponent<Animator>();
    a->builtinController = "Hamster";  // resolved on first use
    // This write comes before any frame, so it must already resolve the controller by its name, or
    // the value would be lost.
    a->SetBool("IsRunning", true);
    Frames(30);
    Transform* leg = a->bone(Bone::UpperLegL);
    Quat moving = leg->localRotation();
    // Shows first that the leg does move within a few frames; otherwise the stillness checked
    // below would prove nothing.
    Frames(7);
    EXPECT_GT(Angle(moving, leg->localRotation()), 1.0f) << "an enabled animator moves the leg";

    a->SetEnabled(false);
    Quat held = leg->localRotation();
    float t = a->normalizedTime();
    Frames(20);
    // Compared exactly and not within a tolerance: a disabled animator must not write to the bone
    // at all, and its clip time must stand still too.
    EXPECT_EQ(leg->localRotation(), held);
    EXPECT_EQ(a->normalizedTime(), t);
}

TEST_F(AnimatorTest, WindowOpensAndClosesInRealTimeWhileThePauseHoldsGameTime) {
    SceneObject* window = engine().CreateObject("Window");
    auto* a = window->AddComponent<Animator>();
    a->builtinController = "Window";
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::SetTimeScale(0);
    Frames(2);
    // The closed window is scaled to nothing, and with game time stopped this pose must still be
    // applied.
    EXPECT_EQ(window->transform().localScale(), Vec3(0, 0, 0));
    a->SetBool("IsOpen", true);
    Frames(30);
    EXPECT_EQ(a->currentStateName(), "Open");
    EXPECT_NEAR(window->transform().localScale().x, 1, 1e-5f);
    a->SetBool("IsOpen", false);
    // Stops part of the way through closing. The limits are wide because only a gradual change is
    // being checked, not its curve.
    Frames(8);
    float midway = window->transform().localScale().x;
    EXPECT_GT(midway, 0.05f);
    EXPECT_LT(midway, 0.95f);
    Frames(30);
    EXPECT_EQ(a->currentStateName(), "Closed");
    EXPECT_NEAR(window->transform().localScale().x, 0, 1e-5f);

    // The same write as before, now on scaled time: each frame lasts zero game seconds, so a fade
    // can never complete and Closed stays the current state.
    a->updateMode = AnimatorUpdateMode::Normal;
    a->SetBool("IsOpen", true);
    Frames(30);
    EXPECT_EQ(a->currentStateName(), "Closed") << "scaled time is stopped";
    // The scale is set through a static call and does not belong to this window, so it is put
    // back.
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, ShownAgainTheStateMachineStartsOverUnlessAskedToKeepIt) {
    SceneObject* window = engine().CreateObject("Window");
    auto* a = window->AddComponent<Animator>();
    a->builtinController = "Window";
    a->SetBool("IsOpen", true);
    Frames(30);
    ASSERT_EQ(a->currentStateName(), "Open");
    // Hiding and showing sends the machine back to its starting state. IsOpen is still true, so it
    // fades to Open again, and five frames later the window is still growing.
    window->SetActive(false);
    window->SetActive(true);
    Frames(5);
    EXPECT_TRUE(a->isInTransition()) << "the opening plays again";
    EXPECT_LT(window->transform().localScale().x, 0.9f);
    EXPECT_TRUE(a->GetBool("IsOpen")) << "parameters are kept";

    // The replayed opening has to finish first, so that there is a settled Open state to keep.
    Frames(30);
    a->keepStateOnDisable = true;
    window->SetActive(false);
    window->SetActive(true);
    // One frame would be enough to start a new fade if the state had been lost.
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Open");
    EXPECT_FALSE(a->isInTransition());
}

TEST_F(AnimatorTest, FaultyControllerEntriesAreLoggedAndLeftOut) {
    using M = AnimatorConditionMode;
    // Holds five faults: a state with an unknown clip, a transition to an unknown state, a
    // condition on an unknown parameter, a comparison of a bool, and a default state that is
    // itself left out.
    AnimatorControllerData c;
    c.name = "Broken";
    c.Parameter("Go", AnimatorParameterType::Bool);
    c.State("A", "idle");
    c.State("Ghost", "no_such_clip");
    c.Transition("A", "Nowhere", {When("Go", M::If)});
    c.Transition("A", "A", {When("Missing", M::If)});
    c.Transition("A", "A", {When("Go", M::Greater, 1)});  // bools are not compared
    c.defaultState = "Ghost";
    Animator* a = MakeAnimator(MakeRig(), c);
    // One error for each fault, logged when the controller is attached and before any update.
    EXPECT_EQ(Log::Count(LogLevel::Error), 5);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no clip 'no_such_clip'"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "'Broken'"));
    // Go would satisfy the transition to Nowhere had it been kept. The machine must run on in A,
    // the one state left, although the named default is gone.
    a->SetBool("Go", true);
    Run(*a, 0.5f);
    EXPECT_EQ(a->currentStateName(), "A");
}

TEST_F(AnimatorTest, ControllerLoadsFromData) {
    // The enums are stored as numbers; type 2 has to read as a bool and mode 0 as "is true", or
    // the SetBool below would not open the door. No default state is given, so Shut, the first
    // one, is where it starts.
    auto j = nlohmann::json::parse(R"({
        "name": "Door",
        "parameters": [{"name": "IsOpen", "type": 2}],
        "states": [{"name": "Shut", "clip": "window_closed"}, {"name": "Open", "clip": "window_open"}],
        "transitions": [{"from": "Shut", "to": "Open", "duration": 0,
                         "conditions": [{"parameter": "IsOpen", "mode": 0}]}]
    })");
    AnimatorControllerData data;
    JsonReader r("door.controller.json");
    ASSERT_TRUE(ReadJson(r, j, data)) << r.error();
    SceneObject* door = engine().CreateObject("Door");
    Animator* a = MakeAnimator(door, data);
    a->Advance(kDt);
    EXPECT_EQ(door->transform().localScale().x, 0);
    a->SetBool("IsOpen", true);
    // With a duration of 0 one step goes the whole way, so the scale is exactly 1 and not
    // somewhere between.
    a->Advance(kDt);
    EXPECT_EQ(a->currentStateName(), "Open");
    EXPECT_EQ(door->transform().localScale().x, 1);
}

}  // namespace

namespace {

// A fixture of its own because these controllers are read from asset files, which the tests write
// into `dir`.
class AnimatorSceneTest : public testing_support::AssetsFixture {};

TEST_F(AnimatorSceneTest, SceneFileGivesTheAnimatorItsControllerAndUpdateMode) {
    // Unlike the data in the test above, this condition names no mode, so it also relies on the
    // default acting as "is true".
    dir.Write("animation/door.controller.json", R"({"name": "Door",
        "parameters": [{"name": "IsOpen", "type": 2}],
        "states": [{"name": "Shut", "clip": "window_closed"}, {"name": "Open", "clip": "window_open"}],
        "transitions": [{"from": "Shut", "to": "Open", "duration": 0,
                         "conditions": [{"parameter": "IsOpen"}]}]})");
    dir.Write("scenes/A.scene.json", R"({"objects": [
        {"name": "Door", "components": [{"type": "Animator", "fields": {
            "controller": "animation/door.controller.json", "updateMode": 1}}]},
        {"id": "h", "name": "Hamster", "components": [{"type": "Animator", "fields": {
            "builtinController": "Hamster"}}]},
        {"name": "Pelvis", "parent": "h", "position": [0, 1, 0]}]})");
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFileNow("scenes/A.scene.json", error)) << error;
    auto* door = engine().Find("Door")->GetComponent<Animator>();
    EXPECT_EQ(door->updateMode, AnimatorUpdateMode::UnscaledTime);
    // Written before the first frame, so the controller named in the scene must already be in
    // place.
    door->SetBool("IsOpen", true);
    auto* hamster = engine().Find("Hamster")->GetComponent<Animator>();
    // The pelvis comes after the hamster in the file, yet it is bound as soon as the load returns,
    // with no frame run.
    EXPECT_NE(hamster->bone(Bone::Pelvis), nullptr);
    // One frame to enter the starting state and one to take the transition, which needs no time of
    // its own.
    Frames(2);
    EXPECT_EQ(door->currentStateName(), "Open");
    EXPECT_EQ(hamster->currentStateName(), "Idle");
    EXPECT_EQ(Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error), 0);
}

}  // namespace
