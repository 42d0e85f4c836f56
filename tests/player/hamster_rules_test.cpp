// What the hamster writes to its animator, ragdoll and balance in each situation, what a
// release sets in motion, and what a win and a death do; each case names the rule it checks.
#include <functional>
#include <optional>

#include "level/GameOverListener.h"
#include "player/PlayerInput.h"
#include "player/hamster_parts_fixture.h"

using namespace platform;

namespace {

class HamsterRules : public testing_support::HamsterPartsFixture {
  protected:
    void Fresh() {
        TearDown();
        SetUp();
    }
    int wins_ = 0, loses_ = 0;
};

// A fallen hamster lying still where the ground probe finds deadly ground and nothing else can
// never get up: after DEADLY_REST_TIME of it the level is lost. Anything else that gives it a
// way on (plain ground beside, the finger held, still moving, not fallen) keeps it alive.
TEST_F(HamsterRules, AFallenHamsterLyingStillOnDeadlyGroundOnlyIsLost) {
    struct Case {
        const char* what;
        bool deadly, plainBeside, fallen, held, moving;
        bool lost;
    };
    const Case cases[] = {
        {"lying still on deadly ground", true, false, true, false, false, true},
        {"on deadly ground beside plain ground", true, true, true, false, false, false},
        {"on plain ground", false, true, true, false, false, false},
        {"on deadly ground, the finger held", true, false, true, true, false, false},
        {"on deadly ground, still moving", true, false, true, false, true, false},
        {"running over deadly ground, not fallen", true, false, false, false, false, false},
    };
    const int restSteps = static_cast<int>(PlayerMovement::DEADLY_REST_TIME / 0.02f);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Fresh();
        loses_ = 0;
        GameOverListener::onLose.SubscribeOwned(&loses_, [this] { ++loses_; });
        // The probe (radius 0.2 at x = 0) meets both when both lie there.
        // Long enough to run on for the whole case.
        if (k.deadly)
            Ground({k.plainBeside ? -2.1f : 0.0f, -0.5f, 0}, false, true)
                ->GetComponent<BoxCollider>()
                ->SetSize({4, 1, 200});
        if (k.plainBeside)
            Ground({k.deadly ? 1.9f : 0.0f, -0.5f, 0});
        movement_->SetRunningState();
        if (k.fallen)
            puppet_->SetState(BalanceState::Unpinned);
        if (k.held)
            PlayerInput::onPointerDown.Invoke();
        for (int i = 0; i < restSteps + 10; ++i) {
            if (k.moving)
                movement_->pelvis->SetVelocity({1.5f, 0, 0});
            Steps(1);
            if (i == restSteps - 10) {
                EXPECT_EQ(loses_, 0) << "lost before its time";
            }
        }
        EXPECT_EQ(loses_, k.lost ? 1 : 0);
        EXPECT_EQ(movement_->enabled(), !k.lost);
        GameOverListener::onLose.UnsubscribeOwner(&loses_);
    }
}

// One physics step from each situation. Values the step must leave alone start at the other
// value (or an odd one), so both a missing write and a stray one show.
TEST_F(HamsterRules, PhysicsStepByState) {
    struct Case {
        const char* what;
        bool running, ground, reaching, hookableInReach, dead;
        bool grabs;
        RagdollState state;
        std::optional<float> spring;
        std::optional<bool> collisions;
        std::optional<bool> isRunningParam;
        std::optional<float> getUpVelocity;
    };
    const auto kept = std::nullopt;  // the step leaves it as it was
    const Case cases[] = {
        {"before the start, on ground", false, true, false, false, false,  //
         false, RagdollState::Alive, kept, kept, kept, 5.0f},
        {"before the start, in the air", false, false, false, false, false,  //
         false, RagdollState::Dead, kept, kept, kept, 0.4f},
        {"before the start, reaching a hookable: grabbing needs no start", false, false, true, true,
         false,  //
         true, RagdollState::Dead, kept, kept, false, 0.4f},
        {"running on ground", true, true, false, false, false,  //
         false, RagdollState::Alive, 100.0f, true, true, 5.0f},
        {"running on ground with the pointer held", true, true, true, false, false,  //
         false, RagdollState::Alive, 100.0f, true, true, 5.0f},
        {"running in the air", true, false, false, false, false,  //
         false, RagdollState::Dead, 100.0f, true, false, 0.4f},
        {"reaching in the air, holding nothing", true, false, true, false, false,  //
         false, RagdollState::Dead, 100000.0f, false, false, 0.4f},
        {"grabbing in the air", true, false, true, true, false,  //
         true, RagdollState::Dead, 100.0f, true, false, 0.4f},
        {"grabbing over ground", true, true, true, true, false,  //
         true, RagdollState::Dead, 100.0f, true, false, 5.0f},
        {"dead on ground: nothing more is written", true, true, false, false, true,  //
         false, RagdollState::Dead, kept, kept, kept, kept},
    };
    for (const Case& k : cases) {
        for (bool preset : {false, true}) {
            Fresh();
            if (k.ground)
                Ground({0, -0.5f, 0});
            if (k.hookableInReach)
                Hookable("Bar", {-1, 1.1f, 0});
            if (k.running)
                movement_->SetRunningState();
            if (k.reaching)
                PlayerInput::onPointerDown.Invoke();
            if (k.dead)
                movement_->Die();
            else  // the opposite of what the step must write
                master_->SetState(k.state == RagdollState::Alive ? RagdollState::Dead
                                                                 : RagdollState::Alive);
            master_->SetMuscleSpring(7);
            master_->SetInternalCollisions(preset);
            anim_->SetBool(PlayerMovement::IS_RUNNING, preset);
            puppet_->maxGetUpVelocity = 99;

            Steps(1);
            SCOPED_TRACE(std::string(k.what) + (preset ? " (flags preset on)" : " (preset off)"));
            EXPECT_EQ(movement_->IsGrabbing(), k.grabs);
            EXPECT_EQ(effect_->isPlaying(), k.grabs) << "grab effect";
            EXPECT_EQ(master_->state(), k.state);
            EXPECT_EQ(master_->muscleSpring(), k.spring.value_or(7.0f));
            EXPECT_EQ(master_->internalCollisions(), k.collisions.value_or(preset));
            EXPECT_EQ(anim_->GetBool(PlayerMovement::IS_RUNNING),
                      k.isRunningParam.value_or(preset));
            EXPECT_FLOAT_EQ(puppet_->maxGetUpVelocity, k.getUpVelocity.value_or(99.0f));
        }
    }
}

// The two animator floats of the frame step: running speed 16 × 0.1 with the pointer held,
// × 0.147 otherwise; the state 1 while held. Written while holding on, not once dead.
TEST_F(HamsterRules, FrameStepAnimatorFloats) {
    struct Case {
        const char* what;
        bool held, holdingOn, dead;
        float speed, state;
    };
    const Case cases[] = {
        {"pointer up", false, false, false, 16 * 0.147f, 0},
        {"pointer held", true, false, false, 16 * 0.1f, 1},
        {"holding on", true, true, false, 16 * 0.1f, 1},
        {"dead", true, false, true, -1, -1},
    };
    for (const Case& k : cases) {
        Fresh();
        if (k.holdingOn)
            Hookable("Bar", {-1, 1.1f, 0});
        if (k.held)
            PlayerInput::onPointerDown.Invoke();
        if (k.holdingOn)
            Steps(1);
        ASSERT_EQ(movement_->IsGrabbing(), k.holdingOn) << k.what;
        if (k.dead)
            movement_->Die();
        anim_->SetFloat(PlayerMovement::RUNNING_SPEED_KEY, -1);
        anim_->SetFloat(PlayerMovement::RUNNING_STATE_KEY, -1);
        Frames(1);
        EXPECT_FLOAT_EQ(anim_->GetFloat(PlayerMovement::RUNNING_SPEED_KEY), k.speed) << k.what;
        EXPECT_FLOAT_EQ(anim_->GetFloat(PlayerMovement::RUNNING_STATE_KEY), k.state) << k.what;
    }
}

// Letting go: each link of the chain, from the held state with every flag at its other value.
TEST_F(HamsterRules, ReleaseChain) {
    Ground({0, -0.5f, 0});
    auto* bar = Hookable("Bar", {-1, 1.1f, 0});
    movement_->SetRunningState();
    PlayerInput::onPointerDown.Invoke();
    Steps(1);
    ASSERT_TRUE(movement_->IsGrabbing());
    master_->SetState(RagdollState::Alive);
    master_->SetMode(RagdollMode::Kinematic);
    anim_->SetBool(PlayerMovement::IS_RUNNING, true);
    movement_->pelvis->SetVelocity({0, 0, 0});
    ASSERT_EQ(puppet_->state(), BalanceState::Puppet);
    ASSERT_FALSE(movement_->IsFalling());

    PlayerInput::onPointerUp.Invoke();
    struct Link {
        const char* what;
        bool holds;
    };
    // Read at once: the next step writes its own state again.
    const Link links[] = {
        {"not grabbing any more", !movement_->IsGrabbing()},
        {"the hookable let the anchor go", bar->Objects().empty()},
        {"the anchor is at the scene root",
         movement_->LeftConnectedJoint()->transform().parent() == nullptr},
        {"no joint holds a hand", movement_->LeftConnectedJoint()->connectedBody() == nullptr &&
                                      movement_->RightConnectedJoint()->connectedBody() == nullptr},
        {"\"IsRunning\" off", !anim_->GetBool(PlayerMovement::IS_RUNNING)},
        {"balance unpinned", puppet_->state() == BalanceState::Unpinned},
        {"falling (the unpinning lost balance)", movement_->IsFalling()},
        {"ragdoll dead (limp)", master_->state() == RagdollState::Dead},
        {"ragdoll mode active", master_->mode() == RagdollMode::Active},
        {"no velocity set inside the pointer event",
         movement_->pelvis->velocity() == Vec3{0, 0, 0}},
    };
    for (const Link& l : links)
        EXPECT_TRUE(l.holds) << l.what;
    Steps(1);  // the explosion force acts in the next step
    Vec3 v = movement_->pelvis->velocity();
    EXPECT_GT(v.y, 1) << "pushed up";
    EXPECT_GT(v.z, 1) << "pushed forward";
}

// Start, Win and Die: each effect, and what the listener hears.
TEST_F(HamsterRules, StartWinAndDeathEffects) {
    enum Act { Start, Win, Die };
    struct Case {
        const char* what;
        Act act;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"start: the run is started", Start, [this] { return movement_->IsRunning(); }},
        {"start: \"IsRunning\" set", Start,
         [this] { return anim_->GetBool(PlayerMovement::IS_RUNNING); }},
        {"win: the win is remembered", Win, [this] { return movement_->IsWin(); }},
        {"win: the capsule collider is off", Win,
         [this] { return !movement_->controller->enabled(); }},
        {"win: \"IsDancing\" set", Win,
         [this] { return anim_->IsTriggerSet(PlayerMovement::IS_DANCING); }},
        {"win: ragdoll mode active", Win,
         [this] { return master_->mode() == RagdollMode::Active; }},
        {"win: the listener won", Win, [this] { return wins_ == 1; }},
        {"win: the hamster still runs its steps", Win,
         [this] { return movement_->enabled() && anim_->enabled(); }},
        {"win: the ragdoll is not killed", Win,
         [this] { return master_->state() == RagdollState::Alive; }},
        {"die: the capsule collider is off", Die,
         [this] { return !movement_->controller->enabled(); }},
        {"die: the animator is disabled", Die, [this] { return !anim_->enabled(); }},
        {"die: the hamster is disabled", Die, [this] { return !movement_->enabled(); }},
        {"die: ragdoll dead", Die, [this] { return master_->state() == RagdollState::Dead; }},
        {"die: the listener lost", Die, [this] { return loses_ == 1; }},
        {"die: no dance", Die, [this] { return !anim_->IsTriggerSet(PlayerMovement::IS_DANCING); }},
        {"die: the pointer is ignored", Die,
         [this] {
             PlayerInput::onPointerDown.Invoke();
             return !movement_->IsTryingGrab();
         }},
        {"die: losing balance is ignored", Die,
         [this] {
             puppet_->SetState(BalanceState::Unpinned);
             return !movement_->IsFalling();
         }},
    };
    for (const Case& k : cases) {
        Fresh();
        wins_ = loses_ = 0;
        GameOverListener::onWin.SubscribeOwned(&wins_, [this] { ++wins_; });
        GameOverListener::onLose.SubscribeOwned(&loses_, [this] { ++loses_; });
        master_->SetState(RagdollState::Alive);
        master_->SetMode(RagdollMode::Kinematic);
        anim_->SetBool(PlayerMovement::IS_RUNNING, false);
        if (k.act == Start)
            movement_->SetRunningState();
        else if (k.act == Win)
            movement_->Win();
        else
            movement_->Die();
        EXPECT_TRUE(k.holds()) << k.what;
    }
}

}  // namespace
