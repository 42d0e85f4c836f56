/*
 * Drives PlayerMovement on the fixture's bare character and checks its running velocity, ground
 * probe, pull-back, outcomes and grabbing. A press only records the wish to grab, and the next
 * physics step looks for a hookable. A lift lets go at once, but its push on the pelvis acts in
 * the step after it. Some tests call a single method directly to see its result alone, while
 * others run whole engine steps or frames. Tables rebuild the engine for each case, because
 * running, falling and grabbing would otherwise carry over.
 */
#include "level/GameOverListener.h"
#include "platform/core/time.h"
#include "player/PlayerInput.h"
#include "player/movement_fixture.h"

using namespace platform;

namespace {

class Movement : public testing_support::MovementFixture {
  protected:
    /// A new engine and hamster for the next case of a table.
    void Fresh() {
        // The test framework has already run SetUp and will run TearDown after the body, so this
        // order keeps the calls paired.
        TearDown();
        SetUp();
    }
};

// The lane bound is inclusive: at x = 0.1 there is no sideways speed, while at 0.11 the hamster
// steers back with -5. Falling drops the forward and the sideways part even at x = 2, leaving only
// the downward one.
TEST_F(Movement, VelocityRule) {
    struct Case {
        bool running, falling;
        float x;
        Vec3 expect;
    };
    // Gravity 20 → -10 down; lane half-width 0.1; sideways speed 5; forward 16.
    const Case cases[] = {
        {false, false, 0.5f, {0, -10, 0}},  // before the start: vertical only
        {true, false, 0.0f, {0, -10, 16}},  {true, false, 0.1f, {0, -10, 16}},
        {true, false, -0.1f, {0, -10, 16}}, {true, false, 0.11f, {-5, -10, 16}},
        {true, false, -2.0f, {5, -10, 16}}, {true, true, 2.0f, {0, -10, 0}},
    };
    for (const Case& k : cases) {
        Fresh();
        if (k.running)
            movement_->SetRunningState();
        if (k.falling)
            movement_->Fall();
        // Moved after the state is set and read without a step in between, so the result depends
        // on exactly this x and can be compared exactly.
        character_->transform().SetPosition({k.x, 0.08f, 0});
        EXPECT_EQ(movement_->MovementVelocity(), k.expect) << k.running << k.falling << k.x;
    }
}

TEST_F(Movement, AssetChangesActAtTheNextFrame) {
    Floor(0, GameLayers::Ground);
    movement_->SetRunningState();
    // One frame passes before the start is noted, so the distance covers only frames of steady
    // running.
    Frames(1);
    float z0 = character_->transform().position().z;
    Frames(6);
    // Six frames last 0.1 s, so speed 16 covers 1.6 and, after the change below, speed 4 covers
    // 0.4.
    EXPECT_NEAR(character_->transform().position().z - z0, 16.0f * 0.1f, 0.01f);
    Tune({{"runningSpeed", 4.0}});
    z0 = character_->transform().position().z;
    Frames(6);
    EXPECT_NEAR(character_->transform().position().z - z0, 4.0f * 0.1f, 0.01f);
}

// One solid deadly collider outweighs any good ground the probe touches. A deadly tile's trigger
// volume does not, though a plain trigger volume does count as ground.
TEST_F(Movement, GroundCheck) {
    struct Case {
        const char* what;
        bool solid, trigger, deadly, deadlyTrigger, deadlyChild;
        bool expect;
    };
    const Case cases[] = {
        {"nothing below", false, false, false, false, false, false},
        {"solid ground", true, false, false, false, false, true},
        {"a trigger volume on a ground layer", false, true, false, false, false, true},
        {"a deadly tile beside good ground", true, false, true, false, false, false},
        {"a deadly tile's trigger volume beside good ground", true, false, false, true, false,
         true},
        {"a collider below a deadly tile's object", true, false, false, false, true, false},
    };
    for (const Case& k : cases) {
        Fresh();
        if (k.solid)
            Ground({0, -0.5f, 0});
        if (k.trigger)
            Ground({0, -0.4f, 0}, true);
        // The box is 4 wide and centred at 1, so it spans -1 to 3 in x and z and still lies under
        // the character at 0. Its top, at 0.05, is slightly above the good ground's.
        if (k.deadly)
            Ground({1, -0.45f, 1}, false, true);
        if (k.deadlyTrigger)
            Ground({-1, -0.45f, 1}, true, true);
        if (k.deadlyChild) {
            // The collider sits on the child and the Tile on its parent, so the check must look up
            // the hierarchy to find the deadly mark.
            SceneObject* part = Ground({1, -0.45f, -1});
            SceneObject* tile = engine().CreateObject("Deadly Tile");
            tile->AddComponent<Tile>()->SetNeedDead(true);
            part->transform().SetParent(&tile->transform(), true);
        }
        // Called directly, so only the movement's own step runs and no simulation moves the bodies
        // first.
        movement_->OnPhysicsStep();
        EXPECT_EQ(movement_->IsGround(), k.expect) << k.what;
        // Each flag creates one collider and the probe must list them all, deadly ones and
        // triggers included: good ground with a deadly trigger gives 2. The character's capsule is
        // on the Player layer, outside the mask, and is not counted.
        EXPECT_EQ(
            movement_->GroundColliders().size(),
            static_cast<size_t>(k.solid + k.trigger + k.deadly + k.deadlyTrigger + k.deadlyChild))
            << k.what;
    }
}

// Beyond 3 to either side a falling pelvis gets a sideways speed of 4 towards the middle, so x =
// 3.5 gives -4. At exactly 3 it keeps its 7. The vertical and forward speeds are left alone in
// every case.
TEST_F(Movement, PullBackWhileFalling) {
    struct Case {
        bool falling;
        float x;
        Vec3 expect;
    };
    const Case cases[] = {{true, -3.5f, {4, 2, 3}},
                          {true, 3.5f, {-4, 2, 3}},
                          {true, 3.0f, {7, 2, 3}},
                          {true, -3.0f, {7, 2, 3}},
                          {false, -3.5f, {7, 2, 3}}};  // on its feet: no pull-back
    for (const Case& k : cases) {
        Fresh();
        if (k.falling)
            movement_->Fall();
        // The pelvis position decides, not the character's, which stays at x = 0 here.
        movement_->pelvis->transform().SetPosition({k.x, 5, 0});
        movement_->pelvis->SetVelocity({7, 2, 3});
        movement_->OnPhysicsStep();
        EXPECT_EQ(movement_->pelvis->velocity(), k.expect) << k.falling << " " << k.x;
    }
}

TEST_F(Movement, WinStopsTheCapsuleAndTurnsItToTheSide) {
    Ground({0, -0.5f, 0});
    movement_->SetRunningState();
    Frames(5);
    movement_->Win();
    // Taken right after the win and compared exactly later, so even a small drift from running or
    // gravity would fail the test.
    Vec3 at = character_->transform().position();
    Frames(120);
    EXPECT_EQ(character_->transform().position(), at);
    // A quarter turn about the up axis; the tolerance leaves room for a turn that is still closing
    // in on its target.
    EXPECT_NEAR(Angle(character_->transform().rotation(), Quat::AngleAxis(90, Vec3::Up())), 0.0f,
                0.5f);
    // Unlike death, a win leaves the component enabled.
    EXPECT_TRUE(movement_->enabled());
    EXPECT_TRUE(listener_->IsGameOver());
}

// 5 s at speed 5 gives a turn fraction of 25, where 1 is already the whole turn, so a single frame
// must end on the target.
TEST_F(Movement, TurnFractionIsClampedForLongFrames) {
    movement_->Win();
    engine().Frame(5.0f);  // 5 s × speed 5 would overshoot; clamped to the target
    EXPECT_NEAR(Angle(character_->transform().rotation(), Quat::AngleAxis(90, Vec3::Up())), 0.0f,
                0.01f);
}

TEST_F(Movement, DieDisablesAndIgnoresThePointer) {
    int loses = 0, wins = 0;
    // The counters' own addresses are the owner keys of the two subscriptions.
    GameOverListener::onLose.SubscribeOwned(&loses, [&] { ++loses; });
    GameOverListener::onWin.SubscribeOwned(&wins, [&] { ++wins; });
    movement_->Win();
    // Die after Win raises no loss, yet it still switches off the component and the capsule, as
    // the checks below show.
    movement_->Die();  // an obstacle after the finish: the first outcome stands
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(loses, 0);
    EXPECT_FALSE(movement_->enabled());
    EXPECT_FALSE(movement_->controller->enabled());
    PlayerInput::onPointerDown.Invoke();
    EXPECT_FALSE(movement_->IsTryingGrab());
}

// ---- grabbing ----------------------------------------------------------------------

class Grab : public testing_support::MovementFixture {};

TEST_F(Grab, LeftHandFirstAndTheLastQualifyingColliderWins) {
    // Priority does not rank the candidates: this box has 50 and still loses to the later one with
    // -5.
    auto* nearLeft = Hookable("Near", {-1, 1.1f, 0}, 50);
    auto* farLeft = Hookable("Far", {-1, 1.7f, 0}, -5);  // created later: last in the result
    Hookable("Right", {1, 1.1f, 0});
    // This box and the trigger below are within the left hand's 0.9 reach and were created after
    // the far box. They have to be skipped, or one of them would be the last candidate and win.
    Hookable("Never", {-1, 0.5f, 0}, BaseHoockableObject::NEVER_GRABBED);
    Hookable("Trigger", {-1, 1.3f, 0}, 0, true);
    PlayerInput::onPointerDown.Invoke();
    Steps(1);
    EXPECT_TRUE(movement_->IsGrabbing());
    EXPECT_EQ(movement_->LastHoockableObject(), farLeft);
    ASSERT_NE(movement_->LeftConnectedJoint(), nullptr);
    EXPECT_EQ(movement_->LeftConnectedJoint()->connectedBody(), movement_->leftHand.get());
    // The right anchor exists too but holds nothing, although a hookable was in that hand's reach:
    // the left hand's find settles the grab.
    EXPECT_EQ(movement_->RightConnectedJoint()->connectedBody(), nullptr);
    EXPECT_EQ(farLeft->Objects().size(), 1u);
    EXPECT_TRUE(nearLeft->Objects().empty());
    // The hand sits on the far box's surface nearest the probe centre (hand + no offset).
    EXPECT_NEAR(Distance(movement_->leftHand->transform().position(), {-1, 1.6f, 0}), 0.0f, 1e-4f);
}

TEST_F(Grab, NeverAndTriggerHookablesAreNotTaken) {
    Hookable("Never", {-1, 1.1f, 0}, BaseHoockableObject::NEVER_GRABBED);
    Hookable("Trigger", {1, 1.1f, 0}, 0, true);
    PlayerInput::onPointerDown.Invoke();
    // The pointer stays down for three steps, so the search has several chances to take something
    // it must not.
    Steps(3);
    EXPECT_FALSE(movement_->IsGrabbing());
    // Anchors are made at the first grab, so without one there is still none.
    EXPECT_EQ(movement_->LeftConnectedJoint(), nullptr);
}

TEST_F(Grab, RightHandGrabStillMakesBothAnchors) {
    // A negative priority does not keep a hookable from being taken.
    auto* right = Hookable("Right", {1, 1.2f, 0}, -7);
    PlayerInput::onPointerDown.Invoke();
    Steps(1);
    EXPECT_EQ(movement_->LastHoockableObject(), right);
    // The left anchor is made as well although that hand found nothing, so code that reads both
    // after a grab meets no null.
    ASSERT_NE(movement_->LeftConnectedJoint(), nullptr);
    ASSERT_NE(movement_->RightConnectedJoint(), nullptr);
    EXPECT_EQ(movement_->LeftConnectedJoint()->sceneObject().name(), "Left Connected Joint");
    EXPECT_EQ(movement_->RightConnectedJoint()->sceneObject().name(), "Right Connected Joint");
    EXPECT_EQ(movement_->RightConnectedJoint()->connectedBody(), movement_->rightHand.get());
    // A kinematic anchor is not moved by the pull of its joint.
    EXPECT_TRUE(movement_->RightConnectedJoint()->GetComponent<Rigidbody>()->isKinematic());
    PlayerInput::onPointerUp.Invoke();
    EXPECT_EQ(movement_->RightConnectedJoint()->connectedBody(), nullptr);  // let go
}

TEST_F(Grab, PressAndLiftBetweenStepsDoesNothing) {
    Hookable("Rope", {-1, 1.1f, 0});
    PlayerInput::onPointerDown.Invoke();
    // The lift comes before any physics step and withdraws the wish, so the steps below find no
    // reason to search.
    PlayerInput::onPointerUp.Invoke();
    Steps(3);
    EXPECT_FALSE(movement_->IsGrabbing());
    EXPECT_FALSE(movement_->IsTryingGrab());
}

TEST_F(Grab, SecondPressChangesNothingAndTheFirstLiftLetsGo) {
    auto* rope = Hookable("Rope", {-1, 1.1f, 0});
    std::vector<std::string> grabs;
    BaseHoockableObject::onGrab.SubscribeOwned(&grabs, [&](std::string n) { grabs.push_back(n); });
    PlayerInput::onPointerDown.Invoke();
    Steps(1);
    // Pressed again while already holding: the grab event must not fire twice, so the list keeps
    // its single "Rope".
    PlayerInput::onPointerDown.Invoke();
    Steps(2);
    EXPECT_EQ(grabs, std::vector<std::string>{"Rope"});
    // Presses are not counted, so one lift ends the hold after two of them.
    PlayerInput::onPointerUp.Invoke();
    EXPECT_FALSE(movement_->IsGrabbing());
    EXPECT_TRUE(rope->Objects().empty());
    EXPECT_EQ(movement_->LeftConnectedJoint()->connectedBody(), nullptr);
    // The anchor outlives the grab but no longer hangs under the hookable.
    EXPECT_EQ(movement_->LeftConnectedJoint()->transform().parent(), nullptr);
}

TEST_F(Grab, ReleasePushesThePelvisUpAndForward) {
    Hookable("Rope", {-1, 1.1f, 0});
    PlayerInput::onPointerDown.Invoke();
    Steps(1);
    // Starts from rest, so the velocity read below comes from the release alone.
    movement_->pelvis->SetVelocity({0, 0, 0});
    PlayerInput::onPointerUp.Invoke();
    Steps(1);
    // Force 10000 over one 0.02 s step at 1 - √2/3 of full strength, on a 1 kg pelvis.
    Vec3 v = movement_->pelvis->velocity();
    // The push starts one below and one behind the pelvis, at distance √2 within a radius of 3.
    // That leaves about 0.529 of 200, or 105.7, and the diagonal splits it into about 74.8 up and
    // 74.8 forward.
    float expect = 10000 * 0.02f * (1 - std::sqrt(2.0f) / 3);
    EXPECT_NEAR(v.y, expect / std::sqrt(2.0f), 0.5f);
    EXPECT_NEAR(v.z, expect / std::sqrt(2.0f), 0.5f);
}

TEST_F(Grab, ResetBeforeReleaseStartsEveryMuscleFromRest) {
    for (bool reset : {false, true}) {
        TearDown();
        SetUp();
        Tune({{"needResetVelocityBeforeRelease", reset}});
        auto* ragdoll = engine().CreateObject("Ragdoll");
        auto* master = ragdoll->AddComponent<RagdollMaster>();
        master->SetState(RagdollState::Dead);
        auto* limbObj = engine().CreateObject("Limb");
        // Placed well to the side of the hands and the pelvis, so it touches neither.
        limbObj->transform().SetPosition({5, 5, 0});
        limbObj->AddComponent<SphereCollider>()->SetRadius(0.1f);
        auto* limb = limbObj->AddComponent<Rigidbody>();
        limb->SetUseGravity(false);
        // The limb is its own target, so its pose and its goal coincide.
        master->muscles().push_back(Muscle{limb, &limbObj->transform()});
        movement_->master = master;
        Hookable("Rope", {-1, 1.1f, 0});
        PlayerInput::onPointerDown.Invoke();
        Steps(1);
        limb->SetVelocity({0, 0, 7});  // carried along by the swing
        PlayerInput::onPointerUp.Invoke();
        // Read straight after the lift with no step in between, so the push has not acted yet and
        // the velocity is either cleared or still exactly 7.
        EXPECT_EQ(limb->velocity(), (reset ? Vec3{} : Vec3{0, 0, 7})) << reset;
        // The ragdoll ends up in active mode with or without the reset.
        EXPECT_EQ(master->mode(), RagdollMode::Active);
    }
}

}  // namespace
