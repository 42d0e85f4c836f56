// The world that parks resting static objects must step exactly as Bullet's own world does: the
// same bodies, stepped side by side in both, keep bit-identical poses while statics are added,
// moved and removed between steps.
#include "platform/physics/bullet_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// One Bullet world of either kind, with everything it owns.
struct Side {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape tileShape{btVector3(2.5f, 0.5f, 2.5f)};
    btSphereShape ball{0.4f};
    btBoxShape crate{btVector3(0.3f, 0.3f, 0.3f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit Side(bool parking) {
        if (parking)
            world =
                std::make_unique<platform::BulletWorld>(&dispatcher, &broadphase, &solver, &config);
        else
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver,
                                                              &config);
    }
    ~Side() {
        for (auto& b : bodies)
            world->removeRigidBody(b.get());
        // The statics stay in: the world's own teardown must cope with parked ones, before
        // the objects go.
        world.reset();
    }

    btCollisionObject* AddStatic(btVector3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&tileShape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world->addCollisionObject(o.get());
        statics.push_back(std::move(o));
        return statics.back().get();
    }
    void AddBody(btCollisionShape* shape, btVector3 at, btVector3 velocity) {
        btVector3 inertia;
        shape->calculateLocalInertia(1, inertia);
        auto b = std::make_unique<btRigidBody>(1, nullptr, shape, inertia);
        b->setWorldTransform(btTransform(btQuaternion(0.1f, 0.2f, 0.3f), at));
        b->setLinearVelocity(velocity);
        world->addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }
    // A kinematic platform the test moves itself; what rests on it rides on the velocity
    // Bullet derives from its poses.
    btRigidBody* AddLift(btVector3 at) {
        auto b = std::make_unique<btRigidBody>(0, nullptr, &tileShape, btVector3(0, 0, 0));
        b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setActivationState(DISABLE_DEACTIVATION);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        b->setInterpolationWorldTransform(b->getWorldTransform());
        world->addRigidBody(b.get());
        bodies.push_back(std::move(b));
        return bodies.back().get();
    }
    void Moved(btCollisionObject* o) {
        if (auto* parking = dynamic_cast<platform::BulletWorld*>(world.get()))
            parking->UpdateAabb(o);
        else
            world->updateSingleAabb(o);
    }
};

void Build(Side& s) {
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 10; ++z)
            s.AddStatic(btVector3(5.0f * x, 0, 5.0f * z));
    for (int i = 0; i < 8; ++i)
        s.AddBody(i % 2 ? static_cast<btCollisionShape*>(&s.ball) : &s.crate,
                  btVector3(1.5f + 3.1f * i, 1.0f + 0.4f * i, 2.0f + 1.7f * i),
                  btVector3(0.3f * i, 0, 2.0f - 0.5f * i));
}

bool SamePoses(const Side& a, const Side& b) {
    for (size_t i = 0; i < a.bodies.size(); ++i) {
        const btTransform& p = a.bodies[i]->getWorldTransform();
        const btTransform& q = b.bodies[i]->getWorldTransform();
        if (std::memcmp(&p, &q, sizeof(btTransform)) != 0)
            return false;
    }
    return true;
}

// What the parking rests on: Bullet's own world never moves a proxy into the broadphase's fixed
// set, and parked proxies are in no staging list while every other one is in exactly one.
int StagedProxies(const btDbvtBroadphase& bp) {
    int n = 0;
    for (const btDbvtProxy* list : bp.m_stageRoots)
        for (const btDbvtProxy *p = list, *prev = nullptr; p; prev = p, p = p->links[1], ++n)
            if (p->links[0] != prev)
                return -1;  // a broken back link
    return n;
}

TEST(BulletWorld, StepsBitForBitLikeBulletsOwnWorldWhileStaticsComeMoveAndGo) {
    Side plain(false), parking(true);
    Build(plain);
    Build(parking);
    auto& world = static_cast<platform::BulletWorld&>(*parking.world);
    for (int step = 0; step < 240; ++step) {
        for (Side* s : {&plain, &parking}) {
            if (step == 40) {  // a tile slides under the bodies, another rises into them
                s->statics[12]->getWorldTransform().getOrigin() += btVector3(0.7f, 0, 0.9f);
                s->Moved(s->statics[12].get());
                s->statics[23]->getWorldTransform().getOrigin() += btVector3(0, 0.35f, 0);
                s->Moved(s->statics[23].get());
            }
            // A tile goes, one under a body and one far away (at an odd step: the bodies' staging
            // list is then the one the tiles were parked from).
            if (step == 91) {
                s->world->removeCollisionObject(s->statics[34].get());
                s->world->removeCollisionObject(s->statics[3].get());
            }
            if (step == 120)  // a new one comes where bodies roll
                s->AddStatic(btVector3(10.0f, 0.2f, 20.0f));
            if (step == 150) {  // a lift comes, moving from its first step, with a crate on it
                s->AddLift(btVector3(40.0f, 0, 10.0f));
                s->AddBody(&s->crate, btVector3(40.0f, 0.8f, 10.0f), btVector3(0, 0, 0));
            }
            if (step >= 150) {
                btRigidBody* lift = s->bodies[8].get();
                lift->getWorldTransform().getOrigin() += btVector3(0, 0.01f, 0.02f);
                s->Moved(lift);
            }
            if (s == &parking && step == 91) {  // the bodies' staging list outlived the removals
                ASSERT_EQ(StagedProxies(parking.broadphase), world.refreshedPerStep());
            }
            s->world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        }
        ASSERT_TRUE(SamePoses(plain, parking)) << "poses part at step " << step;
        ASSERT_EQ(plain.broadphase.m_sets[1].m_leaves, 0) << step;
        ASSERT_EQ(parking.broadphase.m_sets[1].m_leaves, 0) << step;
        ASSERT_EQ(StagedProxies(parking.broadphase), world.refreshedPerStep()) << step;
        if (step == 40) {
            EXPECT_EQ(world.refreshedPerStep(), 8) << "moved statics are parked again";
        }
    }
    // Only the bodies are refreshed once the statics rest; the bodies did touch the tiles.
    EXPECT_EQ(world.refreshedPerStep(), 10);
    EXPECT_GT(parking.bodies[9]->getWorldTransform().getOrigin().y(), 1.5f)
        << "the lift carried it";
    EXPECT_GT(plain.dispatcher.getNumManifolds(), 0);
}

TEST(BulletWorld, ParkedStaticsStayInQueriesAndContacts) {
    Side parking(true);
    Build(parking);
    parking.world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    ASSERT_EQ(static_cast<platform::BulletWorld&>(*parking.world).refreshedPerStep(), 8);
    btCollisionWorld::ClosestRayResultCallback down(btVector3(12.5f, 5, 12.5f),
                                                    btVector3(12.5f, -5, 12.5f));
    parking.world->rayTest(down.m_rayFromWorld, down.m_rayToWorld, down);
    ASSERT_TRUE(down.hasHit());
    EXPECT_FLOAT_EQ(down.m_hitPointWorld.y(), 0.5f);
    // A body dropped later still lands on a parked tile.
    parking.AddBody(&parking.ball, btVector3(27.0f, 3.0f, 42.0f), btVector3(0, 0, 0));
    for (int i = 0; i < 180; ++i)
        parking.world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    EXPECT_NEAR(parking.bodies.back()->getWorldTransform().getOrigin().y(), 0.9f, 0.05f);
}

// A track laid tile after tile grows Bullet's tree into a chain; past the limit it is rebuilt
// balanced, and bodies still land on the tiles where they are.
TEST(BulletWorld, ATreeGrownIntoAChainIsRebalanced) {
    Side line(true);
    for (int i = 0; i < 400; ++i)
        line.AddStatic(btVector3(0, 0, 5.0f * i));
    auto& world = static_cast<platform::BulletWorld&>(*line.world);
    ASSERT_GT(world.treeDepth(), platform::BulletWorld::kMaxTreeDepth);
    line.AddBody(&line.ball, btVector3(0, 3.0f, 1500.0f), btVector3(0, 0, 0));
    line.world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    EXPECT_LE(world.treeDepth(), 12);  // log2 of 401 leaves, rounded up, and a little
    for (int i = 0; i < 180; ++i)
        line.world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    EXPECT_NEAR(line.bodies.back()->getWorldTransform().getOrigin().y(), 0.9f, 0.05f);
}

}  // namespace
