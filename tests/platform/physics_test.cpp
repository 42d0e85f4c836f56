/*
 * Runs small scenes through the physics world and checks what comes out: resting heights, contact
 * callbacks, query results, joints, explosions and character movement. Tests place objects with
 * the fixture's helpers, advance with Steps at 0.02 s a step, then read transforms, velocities or
 * recorded logs. Expected positions follow from the shapes' sizes, with tolerances for the solver.
 * Some queries run before any step, so colliders must be findable as soon as they are created,
 * while the last test looks for moved colliders only after a step.
 */
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/physics_fixture.h"

using namespace platform;
using testing_support::ContactRecorder;

namespace {

class Physics : public testing_support::PhysicsFixture {};

TEST_F(Physics, DynamicBodyFallsAndRestsOnFloorWithTransformFollowing) {
    Floor();
    Rigidbody* ball = Ball("Ball", {0, 3, 0});
    Steps(150);
    // The floor's top is at y = 0, so the centre rests one radius above it.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(ball->velocity().Length(), 0.0f, 0.05f);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 0.01f);
}

TEST_F(Physics, IgnoredLayersPassThroughEachOther) {
    Floor(0, 3);
    Rigidbody* ball = Ball("Ball", {0, 2, 0});
    ball->sceneObject().SetLayer(4);
    // Set before the first step, so the pair never gets a contact. The getter is asked with the
    // layers swapped because the setting holds both ways.
    world().IgnoreLayerCollision(3, 4);
    Steps(100);
    // The floor's underside is at -1, so below -2 the ball has gone right through.
    EXPECT_LT(ball->transform().position().y, -2.0f);
    EXPECT_TRUE(world().GetIgnoreLayerCollision(4, 3));
}

TEST_F(Physics, CollisionEnterAndExitReachColliderObjectAndBodyObject) {
    Floor();
    // A body whose collider sits on a child: both objects hear the contact.
    auto* root = engine().CreateObject("Root");
    root->transform().SetPosition({0, 1.0f, 0});
    // The body sits on the root and the collider on the child, so the contact has to be passed to
    // two objects. The floor, in turn, is told the name of the collider's object, Shell, and not
    // that of the body's object.
    auto* body = root->AddComponent<Rigidbody>();
    auto* child = engine().CreateObject("Shell", &root->transform());
    child->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* onRoot = root->AddComponent<ContactRecorder>();
    auto* onChild = child->AddComponent<ContactRecorder>();
    auto* onFloor = engine().Find("Floor")->AddComponent<ContactRecorder>();
    Steps(60);
    // The whole log is compared: a contact that lasts is reported once, not on each step.
    ASSERT_EQ(onRoot->log, std::vector<std::string>{"collision+Floor"});
    EXPECT_EQ(onChild->log, std::vector<std::string>{"collision+Floor"});
    EXPECT_EQ(onFloor->log, std::vector<std::string>{"collision+Shell"});
    // Upward speed lifts the sphere off the floor, and the lost contact must give the exit call.
    body->SetVelocity({0, 8, 0});
    Steps(10);
    EXPECT_EQ(onRoot->log.back(), "collision-Floor");
    EXPECT_EQ(onFloor->log.back(), "collision-Shell");
}

TEST_F(Physics, TriggerReportsEnterAndExitAndNeverPushes) {
    auto* volume = engine().CreateObject("Volume");
    volume->transform().SetPosition({0, 0, 0});
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    // The volume has no Rigidbody, yet both sides must hear of the visit.
    box->SetIsTrigger(true);
    auto* seen = volume->AddComponent<ContactRecorder>();
    Rigidbody* ball = Ball("Ball", {0, 3, 0}, 0.25f);
    auto* ballSeen = ball->sceneObject().AddComponent<ContactRecorder>();
    Steps(80);
    EXPECT_EQ(seen->log, (std::vector<std::string>{"trigger+Ball", "trigger-Ball"}));
    EXPECT_EQ(ballSeen->log, (std::vector<std::string>{"trigger+Volume", "trigger-Volume"}));
    // The volume ends at y = -1 and the ball's radius is 0.25, so at -1.5 it is clear of the box
    // and the exit is due.
    EXPECT_LT(ball->transform().position().y, -1.5f);
}

TEST_F(Physics, OverlapSphereFiltersByMaskAndReturnsCreationOrder) {
    auto make = [&](const char* name, Vec3 at, int layer, bool trigger) {
        auto* o = engine().CreateObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(0.5f);
        c->SetIsTrigger(trigger);
        return c;
    };
    // A's surface is 0.1 from the origin, within the query radius of 0.2, and so is B's. C
    // contains the origin, so an order by distance would put it first and fail the test.
    // OtherLayer overlaps too and only the mask keeps it out.
    Collider* a = make("A", {0.6f, 0, 0}, 1, false);
    make("Far", {5, 0, 0}, 1, false);
    Collider* b = make("B", {-0.6f, 0, 0}, 2, true);
    make("OtherLayer", {0, 0.3f, 0}, 5, false);
    Collider* c = make("C", {0, 0, 0.2f}, 1, false);
    std::vector<Collider*> found;
    world().OverlapSphere({0, 0, 0}, 0.2f, (1u << 1) | (1u << 2), found);
    EXPECT_EQ(found, (std::vector<Collider*>{a, b, c}));
    // Emptied before each query so the list compared holds that query's hits alone.
    found.clear();
    world().OverlapSphere({0, 0, 0}, 0.2f, (1u << 1) | (1u << 2), found, QueryTriggers::Ignore);
    EXPECT_EQ(found, (std::vector<Collider*>{a, c}));
    found.clear();
    // The return value is the number found; a mask of 0 selects no layer.
    EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 0.2f, 0, found), 0);
}

TEST_F(Physics, ClosestPointOnEachShape) {
    auto* o = engine().CreateObject("Shapes");
    o->transform().SetPosition({10, 0, 0});
    // The quarter turn swaps the box's x and z extents: it covers x from 8 to 12 and y and z from
    // -1 to 1. The query at x = 20 therefore gives 12, while an unrotated box would give 11.
    o->transform().SetRotation(Quat::Euler(0, 90, 0));
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 4});  // after the turn, long along world x
    auto* sphere = engine().CreateObject("S")->AddComponent<SphereCollider>();
    auto* capsule = engine().CreateObject("C")->AddComponent<CapsuleCollider>();
    capsule->SetDirection(2);  // along z, segment from -0.5 to 0.5
    struct Case {
        Collider* c;
        Vec3 query, expect;
    };
    // A point inside a shape comes back unchanged. The capsule's tip lies at 0.5 of segment plus
    // 0.5 of radius, so the query at z = 4 gives 1.
    const Case cases[] = {
        {box, {20, 0, 0}, {12, 0, 0}},
        {box, {10.5f, 0.2f, 0}, {10.5f, 0.2f, 0}},
        {box, {10, 5, 5}, {10, 1, 1}},
        {sphere, {0, 3, 0}, {0, 0.5f, 0}},
        {sphere, {0.1f, 0, 0}, {0.1f, 0, 0}},
        {capsule, {0, 0, 4}, {0, 0, 1}},
        {capsule, {2, 0, 0.2f}, {0.5f, 0, 0.2f}},
    };
    for (const Case& k : cases) {
        Vec3 p = k.c->ClosestPoint(k.query);
        EXPECT_NEAR(Distance(p, k.expect), 0.0f, 1e-4f) << k.c->name() << " " << k.query.x;
    }
}

TEST_F(Physics, LockedJointHoldsBodyAtKinematicAnchorAndIsCarried) {
    auto* anchor = engine().CreateObject("Anchor");
    anchor->transform().SetPosition({0, 5, 0});
    auto* joint = anchor->AddComponent<ConfigurableJoint>();
    joint->LockLinearMotion();
    // Adding the joint also gave the object a Rigidbody, which is made kinematic so that gravity
    // leaves the anchor in place and its transform steers it.
    Rigidbody* anchorBody = anchor->GetComponent<Rigidbody>();
    ASSERT_NE(anchorBody, nullptr);
    anchorBody->SetIsKinematic(true);
    // Placed at the anchor before being connected, so the joint starts with no gap to close.
    Rigidbody* ball = Ball("Ball", {0, 5, 0}, 0.2f);
    joint->SetConnectedBody(ball);
    Steps(50);
    EXPECT_NEAR(Distance(ball->transform().position(), {0, 5, 0}), 0.0f, 0.02f);
    for (int i = 0; i < 100; ++i) {
        // 0.02 per step is 1 unit per second, ending at x = 2. The ball may trail a little, hence
        // the wider tolerance below.
        anchor->transform().SetPosition({0.02f * static_cast<float>(i + 1), 5, 0});
        Steps(1);
    }
    EXPECT_NEAR(Distance(ball->transform().position(), anchor->transform().position()), 0.0f,
                0.05f);
    // Connecting nothing frees the ball; half a second of falling then takes it more than 1 unit
    // down.
    joint->SetConnectedBody(nullptr);
    Steps(25);
    EXPECT_LT(ball->transform().position().y, 4.0f);
}

TEST_F(Physics, ExplosionFallsOffLinearlyToItsRadius) {
    // Without gravity the measured speed comes from the explosion alone.
    world().SetGravity({0, 0, 0});
    struct Case {
        float distance;
        ForceMode mode;
        float expectSpeed;
    };
    // Mass 2; force 100 at the centre → Δv = 100 / 2 × 0.02 = 1 in force mode, 50 as impulse.
    const Case cases[] = {{0.0f, ForceMode::Force, 1.0f},
                          {2.0f, ForceMode::Force, 0.5f},
                          {4.0f, ForceMode::Force, 0.0f},
                          {5.0f, ForceMode::Force, 0.0f},
                          {2.0f, ForceMode::Impulse, 25.0f}};
    // The share of the force is 1 - distance / 4. At distance 2 it is half: 50 / 2 × 0.02 = 0.5 as
    // a force, and 50 / 2 = 25 as an impulse, which is not scaled by the step.
    for (const Case& k : cases) {
        Rigidbody* b = Ball("B", {k.distance, 0, 100}, 0.1f);
        b->SetMass(2);
        b->AddExplosionForce(100, {0, 0, 100}, 4, 0, k.mode);
        Steps(1);
        EXPECT_NEAR(b->velocity().Length(), k.expectSpeed, 1e-3f) << k.distance;
        // The push must point away from the centre. A ball exactly at the centre has no such
        // direction, so it is left out.
        if (k.distance > 0 && k.expectSpeed > 0) {
            EXPECT_GT(b->velocity().x, 0);
        }
        // Removed at once, since the next ball may start in the same spot and would collide with
        // it.
        engine().DestroyImmediate(&b->sceneObject());
    }
}

TEST_F(Physics, KinematicPlatformCarriesWhatRestsOnIt) {
    auto* platformObj = engine().CreateObject("Platform");
    platformObj->AddComponent<BoxCollider>()->SetSize({4, 0.5f, 4});
    platformObj->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* box = engine().CreateObject("Crate");
    // The platform's top is at 0.25 and the crate's half height is 0.5, so it starts in contact at
    // 0.75.
    box->transform().SetPosition({0, 0.75f, 0});
    box->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    box->AddComponent<Rigidbody>();
    Steps(20);
    for (int i = 0; i < 50; ++i) {
        platformObj->transform().SetPosition({0.02f * static_cast<float>(i + 1), 0, 0});
        Steps(1);
    }
    // The platform travels 1 unit. The bound of 0.6 leaves room for the crate to slip while it
    // gets up to speed.
    EXPECT_GT(box->transform().position().x, 0.6f);
    EXPECT_NEAR(box->transform().position().y, 0.75f, 0.05f);
}

TEST_F(Physics, CharacterCapsuleSlidesGroundsAndStopsWhenOff) {
    Floor();
    auto* wall = engine().CreateObject("Wall");
    wall->transform().SetPosition({0, 1, 3});
    wall->AddComponent<BoxCollider>()->SetSize({20, 2, 1});
    auto* o = engine().CreateObject("Hero");
    o->transform().SetPosition({0, 0.5f, 0});
    auto* cc = o->AddComponent<CharacterController>();
    // Lifts the capsule so that its foot is at the object's origin, which lets the heights below
    // be read straight from the transform.
    cc->SetCenter({0, 1, 0});
    engine().Frame(0.02f);
    cc->Move({0, -1, 0});
    EXPECT_TRUE(cc->isGrounded());
    // 0.08 is the gap the controller keeps from surfaces; the wall check below subtracts the same
    // amount.
    EXPECT_NEAR(o->transform().position().y, 0.08f, 0.02f);
    // Diagonally into the wall: z stops at the wall, x goes on.
    for (int i = 0; i < 30; ++i)
        cc->Move({0.2f, -0.1f, 0.2f});
    Vec3 p = o->transform().position();
    // The wall's near face is at 3 - 0.5 = 2.5; take off the capsule's radius and the gap. Along x
    // nothing is in the way, so all 30 × 0.2 = 6 units are kept.
    EXPECT_NEAR(p.z, 2.5f - 0.5f - 0.08f, 0.03f);
    EXPECT_NEAR(p.y, 0.08f, 0.02f);
    EXPECT_NEAR(p.x, 6.0f, 0.1f);
    cc->SetEnabled(false);
    // A disabled controller reports no contact flags and leaves the transform alone.
    EXPECT_EQ(cc->Move({1, 0, 0}), 0u);
    EXPECT_EQ(o->transform().position().x, p.x);
    std::vector<Collider*> found;
    // Centred in the capsule and too small to reach the floor or the wall, so the hero's own
    // collider is the only one it could find.
    world().OverlapSphere(p + Vec3{0, 1, 0}, 0.1f, kAllLayers, found);
    EXPECT_TRUE(found.empty());  // its collider is off too
}

TEST_F(Physics, SameSceneGivesSameTransformsEveryRun) {
    auto run = [this]() {
        // Emptied first because assignment alone would build the new engine while the old one
        // still exists.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        Floor();
        std::vector<Rigidbody*> balls;
        for (int i = 0; i < 8; ++i)
            balls.push_back(
                Ball("B", {0.3f * static_cast<float>(i % 3), 1.0f + static_cast<float>(i),
                           0.1f * static_cast<float>(i)}));
        Steps(200);
        uint64_t h = 1469598103934665603ull;
        // Folds each coordinate's bits into one number by xor and multiply, in creation order.
        // Copying the raw bits makes the comparison exact, so a difference in the last bit of one
        // float fails the test.
        for (Rigidbody* b : balls) {
            Vec3 p = b->transform().position();
            for (float f : {p.x, p.y, p.z}) {
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                h = (h ^ bits) * 1099511628211ull;
            }
        }
        return h;
    };
    // Only the hash is carried over, because the second run destroys the first engine and its
    // bodies.
    uint64_t first = run();
    EXPECT_EQ(run(), first);
}

// A scene with far more touching pairs than the collision pools hold still collides them all.
TEST_F(Physics, MoreTouchingPairsThanThePoolsHoldAllRest) {
    Floor();
    std::vector<Rigidbody*> balls;
    // A grid of 30 by 20 at 1.2 spacing: the balls are 1 wide, so they touch the floor but not
    // each other, giving 600 separate pairs. The grid spans x from -18 to 16.8 and z from -12 to
    // 10.8, inside the 40 by 40 floor.
    for (int i = 0; i < 600; ++i)
        balls.push_back(Ball("B", {1.2f * static_cast<float>(i % 30) - 18.0f, 0.6f,
                                   1.2f * static_cast<float>(i / 30) - 12.0f}));
    Steps(30);
    int resting = 0;
    for (Rigidbody* b : balls)
        resting += std::fabs(b->transform().position().y - 0.5f) < 0.05f;
    // Has to be exact: a ball whose pair was dropped would sink through the floor and go
    // uncounted.
    EXPECT_EQ(resting, 600);
}

// Bullet follows every move of a collider's transform, whichever way it comes, and no move is
// lost when several come between two steps.
TEST_F(Physics, MovedCollidersAreFoundWhereTheyWentAfterTheNextStep) {
    struct Case {
        const char* what;
        bool kinematicBody;
        std::function<void(Transform& grand, Transform& parent, Transform& self)> move;
    };
    // Every row ends with the box at world x = 5, reached through a different link of the chain,
    // so one pair of rays can judge them all.
    const Case cases[] = {
        {"self", false,
         [](Transform&, Transform&, Transform& s) {
             s.SetPosition({5, 0, 0});
         }},
        {"parent", false,
         [](Transform&, Transform& p, Transform&) {
             p.SetPosition({5, 0, 0});
         }},
        {"grandparent, twice", false,
         [](Transform& g, Transform&, Transform&) {
             // Two moves with no step between them; only the last may count.
             g.SetPosition({9, 0, 0});
             g.SetPosition({5, 0, 0});
         }},
        {"read in between", false,
         [](Transform& g, Transform& p, Transform& s) {
             // Reading the world position between two moves must not hide the second one: 2 from
             // the grandparent plus 3 from the parent makes 5.
             g.SetPosition({2, 0, 0});
             (void)s.position();
             p.SetLocalPosition({3, 0, 0});
         }},
        {"re-parented", false,
         [](Transform& g, Transform&, Transform& s) {
             g.SetPosition({5, 0, 0});
             s.SetParent(&g, false);
         }},
        {"kinematic body's parent", true,
         [](Transform&, Transform& p, Transform&) {
             p.SetPosition({5, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarts the fixture by hand for each row, as the framework does so only once per test;
        // a box left from an earlier row would otherwise sit in the ray's path.
        TearDown();
        SetUp();
        auto* grand = engine().CreateObject("Grand");
        auto* parent = engine().CreateObject("Parent", &grand->transform());
        auto* self = engine().CreateObject("Self", &parent->transform());
        auto* box = self->AddComponent<BoxCollider>();
        if (c.kinematicBody)
            self->AddComponent<Rigidbody>()->SetIsKinematic(true);
        // Lets the box be registered at the origin first, so that the move is a real change of
        // place.
        Steps(2);
        c.move(grand->transform(), parent->transform(), self->transform());
        Steps(1);
        RaycastHit hit;
        // The first ray must hit at the new place and the second must miss at the old one, which
        // shows that the box was moved and not left behind.
        EXPECT_TRUE(world().Raycast({5, 5, 0}, {0, -1, 0}, 10, hit));
        EXPECT_EQ(hit.collider, box);
        EXPECT_FALSE(world().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    }
}

}  // namespace
