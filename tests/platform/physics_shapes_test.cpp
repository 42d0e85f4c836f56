// Bullet shapes and the bodies that use them: no rebuild frees a shape a body still steps
// with (under the sanitizers a freed one is reported as soon as the test reads it).
#include <btBulletDynamicsCommon.h>

#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/physics_fixture.h"

namespace {

using testing_support::PhysicsFixture;
class PhysicsShapes : public PhysicsFixture {};

// A body's Bullet shape must stay alive while the body steps, however the colliders are
// rebuilt: a second body added to the object, or a collider moving to another body.
TEST_F(PhysicsShapes, NoRebuildFreesAShapeABodyStillUses) {
    Floor();
    platform::Rigidbody* first = Ball("Ball", {0, 2, 0});
    Steps(2);
    // A second body on the same object (code can add one; files may not) takes nothing.
    auto* second = first->sceneObject().AddComponent<platform::Rigidbody>();
    Steps(2);
    first->GetComponent<platform::SphereCollider>()->SetRadius(0.4f);  // rebuilds its shape
    Steps(2);
    EXPECT_EQ(first->bulletBody()->getCollisionShape()->getShapeType(), SPHERE_SHAPE_PROXYTYPE);
    EXPECT_EQ(second->bulletBody()->getCollisionShape()->getShapeType(), EMPTY_SHAPE_PROXYTYPE);
    engine().DestroyImmediate(second);
    Steps(2);

    // A collider moved under another body: when that body rebuilds, it takes the collider
    // from the first, which rebuilds without it before the next step.
    platform::Rigidbody* carrier = Ball("Carrier", {3, 2, 0});
    auto* part = engine().CreateObject("Part", &first->transform());
    part->AddComponent<platform::BoxCollider>();
    Steps(2);
    EXPECT_EQ(first->bulletBody()->getCollisionShape()->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
    part->transform().SetParent(&carrier->transform(), false);
    carrier->GetComponent<platform::SphereCollider>()->SetRadius(0.45f);
    Steps(1);
    EXPECT_EQ(first->bulletBody()->getCollisionShape()->getShapeType(), SPHERE_SHAPE_PROXYTYPE);
    auto* compound = carrier->bulletBody()->getCollisionShape();
    ASSERT_EQ(compound->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
    EXPECT_EQ(static_cast<btCompoundShape*>(compound)->getNumChildShapes(), 2);
    Steps(100);
    EXPECT_NEAR(first->transform().position().y, 0.4f, 0.05f);  // at rest on the floor
}

}  // namespace
