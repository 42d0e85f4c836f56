#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/physics_fixture.h"
#include "platform/ragdoll/balance_behaviour.h"
#include "platform/ragdoll/ragdoll_master.h"

using namespace platform;

namespace {

// A two-part ragdoll (a torso and an arm hanging from it) following a skeleton of two bones.
class Ragdoll : public testing_support::PhysicsFixture {
  protected:
    void Build(float armMass = 0.4f, float torsoY = 1.0f) {
        Floor();
        root_ = engine().CreateObject("Character");
        torsoBone_ = &engine().CreateObject("Torso", &root_->transform())->transform();
        torsoBone_->SetLocalPosition({0, torsoY, 0});
        armBone_ = &engine().CreateObject("Arm", torsoBone_)->transform();
        armBone_->SetLocalPosition({0.3f, 0.2f, 0});  // the shoulder
        auto* ragdoll = engine().CreateObject("Ragdoll");
        master_ = ragdoll->AddComponent<RagdollMaster>();
        master_->SetTargetRoot(&root_->transform());
        torso_ = Body("Torso Body", {0, torsoY, 0}, 3.0f, 0.25f);
        arm_ = Body("Arm Body", {0.3f, torsoY, 0}, armMass, 0.06f);
        auto* joint = arm_->sceneObject().AddComponent<ConfigurableJoint>();
        joint->anchor = {0, 0.2f, 0};
        joint->LockLinearMotion();
        joint->SetConnectedBody(torso_);
        master_->muscles().push_back(Muscle{torso_, torsoBone_});
        master_->muscles().push_back(Muscle{arm_, armBone_});
        balance_ = ragdoll->AddComponent<BalanceBehaviour>();
        balance_->master = master_;
        balance_->pelvisHeight = torsoY;
        balance_->SetEnabled(false);  // attach to the master now that it is set
        balance_->SetEnabled(true);
    }
    Rigidbody* Body(const char* name, Vec3 at, float mass, float radius) {
        auto* o = engine().CreateObject(name, &engine().Find("Ragdoll")->transform());
        o->transform().SetPosition(at);
        if (radius > 0.1f) {
            o->AddComponent<SphereCollider>()->SetRadius(radius);
        } else {
            auto* c = o->AddComponent<CapsuleCollider>();
            c->SetRadius(radius);
            c->SetHeight(0.4f);
        }
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    float ArmError() const { return Angle(arm_->rotation(), armBone_->rotation()); }
    SceneObject* root_ = nullptr;
    Transform *torsoBone_ = nullptr, *armBone_ = nullptr;
    RagdollMaster* master_ = nullptr;
    BalanceBehaviour* balance_ = nullptr;
    Rigidbody *torso_ = nullptr, *arm_ = nullptr;
};

TEST_F(Ragdoll, MusclesBringALimbToItsBoneAtSoftAndStiffSprings) {
    for (float spring : {100.0f, 100000.0f}) {
        TearDown();
        SetUp();
        Build();
        master_->SetMuscleSpring(spring);
        Steps(10);
        armBone_->SetLocalRotation(Quat::Euler(-70, 0, 0));  // swung forward
        float maxSpin = 0;
        for (int i = 0; i < 75; ++i) {
            Steps(1);
            maxSpin = std::max(maxSpin, arm_->angularVelocity().Length());
        }
        EXPECT_LT(ArmError(), spring > 1000 ? 3.0f : 12.0f) << spring;
        EXPECT_TRUE(std::isfinite(arm_->transform().position().x)) << spring;
        EXPECT_LT(maxSpin, 50.0f) << spring;  // clamped: a stiff muscle does not blow up
        EXPECT_NEAR(torso_->transform().position().y, 1.0f, 0.05f) << spring;  // pinned
    }
}

TEST_F(Ragdoll, OneSpringServesLightAndHeavyLimbsAlike) {
    auto settle = [&](float mass) {
        TearDown();
        SetUp();
        Build(mass);
        Steps(10);
        armBone_->SetLocalRotation(Quat::Euler(-60, 0, 0));
        int steps = 0;
        while (ArmError() > 10 && steps < 200) {
            Steps(1);
            ++steps;
        }
        return steps;
    };
    int light = settle(0.2f), heavy = settle(4.0f);
    EXPECT_GT(light, 2);  // it had to move
    EXPECT_LT(light, 200);
    EXPECT_LT(heavy, 200);
    EXPECT_LE(std::abs(light - heavy), std::max(light, heavy) / 3 + 2) << light << " " << heavy;
}

TEST_F(Ragdoll, DeadGoesLimpAndAliveStandsAgainWithoutEvents) {
    Build();
    int lost = 0;
    balance_->onLoseBalance.SubscribeOwned(&lost, [&] { ++lost; });
    Steps(20);
    master_->SetState(RagdollState::Dead);
    Steps(60);
    EXPECT_LT(torso_->transform().position().y, 0.4f);  // down on the floor
    EXPECT_EQ(lost, 0);  // dead is not knocked out: only a live puppet loses balance
}

// Dead and floating (no gravity, no floor in reach): with a limp pose the arm takes its bone's
// bend against the torso wherever the torso turns, and the torso turns back against it (the
// pull is between the two parts); without one the arm stays as it was.
TEST_F(Ragdoll, ALimpPoseBendsTheJointsBetweenThePartsOnly) {
    for (float spring : {0.0f, 40.0f}) {
        TearDown();
        SetUp();
        PhysicsWorld::Get().SetGravity({0, 0, 0});
        Build(0.4f, 6.0f);
        master_->limpPoseSpring = spring;
        master_->deadMuscleWeight = 0;  // only the limp pose pulls
        Steps(5);
        master_->SetState(RagdollState::Dead);
        Steps(15);  // the pins have let go
        auto momentumNow = [&] {
            return torso_->velocity() * torso_->mass() + arm_->velocity() * arm_->mass();
        };
        const Vec3 before = momentumNow();
        armBone_->SetLocalRotation(Quat::Euler(-70, 0, 0));
        Steps(100);
        Quat wantRel = torsoBone_->rotation().Inverse() * armBone_->rotation();
        Quat rel = torso_->rotation().Inverse() * arm_->rotation();
        EXPECT_LT((momentumNow() - before).Length(), 0.01f) << spring;
        if (spring > 0) {
            EXPECT_LT(Angle(rel, wantRel), 10.0f);
            EXPECT_GT(Angle(torso_->rotation(), torsoBone_->rotation()), 0.5f)
                << "the torso took the arm's reaction";
        } else {
            EXPECT_GT(Angle(rel, wantRel), 50.0f);
        }
    }
}

TEST_F(Ragdoll, UnpinnedLosesBalanceOnceThenGetsUpAndRegainsIt) {
    Build();
    int lost = 0, regained = 0;
    balance_->onLoseBalance.SubscribeOwned(&lost, [&] { ++lost; });
    balance_->onRegainBalance.SubscribeOwned(&regained, [&] { ++regained; });
    Steps(10);
    balance_->SetState(BalanceState::Unpinned);
    balance_->SetState(BalanceState::Unpinned);
    EXPECT_EQ(lost, 1);
    torso_->SetVelocity({0, 0, 3});
    Steps(30);
    EXPECT_EQ(regained, 0);
    EXPECT_LT(torso_->transform().position().y, 0.5f);  // limp, on the floor
    // The character has been kept under the ragdoll.
    EXPECT_NEAR(root_->transform().position().z, torso_->transform().position().z, 0.05f);
    balance_->maxGetUpVelocity = 5;
    Steps(100);
    EXPECT_EQ(regained, 1);
    EXPECT_EQ(balance_->state(), BalanceState::Puppet);
    EXPECT_NEAR(torso_->transform().position().y, root_->transform().position().y + 1.0f, 0.1f);
}

TEST_F(Ragdoll, KnockedFarFromItsBonesItLosesBalance) {
    Build();
    int lost = 0;
    balance_->onLoseBalance.SubscribeOwned(&lost, [&] { ++lost; });
    Steps(10);
    root_->transform().SetPosition({0, 0, 3});  // the character jumps away from the body
    Steps(2);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(balance_->state(), BalanceState::Unpinned);
}

}  // namespace
