/*
 * Implements the collider base class, the box, sphere and capsule shapes, and the shape functions
 * of the character capsule. The base class queues changes to the physics world and does the
 * world-space maths, while each shape supplies a Bullet shape, a closest point and half extents in
 * its own unrotated frame. Those three work from the same scaled dimensions, so queries answered
 * here match what Bullet collides with. Setters only store the value and queue the collider.
 */
#include "platform/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {
Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxOf(float a, float b) {
    return a > b ? a : b;
}
Vec3 ClosestOnSphere(Vec3 local, float r) {
    float len = local.Length();
    if (len <= r)
        return local;
    return local * (r / len);
}
}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    MarkChanged();
}
void Collider::SetCenter(Vec3 c) {
    center_ = c;
    MarkChanged();
}

// Before OnEnable there is nothing to update, as OnEnable queues the collider itself; Get needs a
// current engine, hence the second test.
void Collider::MarkChanged() {
    if (registered_ && Engine::HasCurrent())
        PhysicsWorld::Get().MarkDirty(*this);
}

// A disabled body does not end the search: the walk goes on to the next parent.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->sceneObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
            return rb;
    return nullptr;
}

// Only position and rotation are undone; scale goes into the shape's dimensions instead, so
// distances stay in world units and the nearest point is right under uneven scale.
Vec3 Collider::ClosestPoint(Vec3 point) const {
    const Transform& t = transform();
    Vec3 scale = Abs(t.lossyScale());
    Quat rot = t.rotation();
    Vec3 c = t.TransformPoint(center_);
    Vec3 local = rot.Inverse() * (point - c);
    return c + rot * ClosestLocal(local, scale);
}

// Boxes the rotated extents, so for a turned sphere or capsule the result encloses the shape but
// can be larger than the tightest bounds.
void Collider::GetWorldBounds(Vec3& min, Vec3& max) const {
    const Transform& t = transform();
    Vec3 e = LocalExtents(Abs(t.lossyScale()));
    Quat r = t.rotation();
    Vec3 c = t.TransformPoint(center_);
    // Extents of a rotated box: sum of the absolute rotated axes.
    Vec3 ax = r * Vec3{e.x, 0, 0}, ay = r * Vec3{0, e.y, 0}, az = r * Vec3{0, 0, e.z};
    // Half extents (1, 1, 1) turned 45 degrees about y give 0.707 + 0.707 = 1.414 on x and z, and
    // 1 on y.
    Vec3 w = Abs(ax) + Abs(ay) + Abs(az);
    min = c - w;
    max = c + w;
}

void Collider::OnEnable() {
    registered_ = true;
    PhysicsWorld::Get().MarkDirty(*this);
}
void Collider::OnDisable() {
    if (Engine::HasCurrent())
        PhysicsWorld::Get().Remove(*this);
}
void Collider::OnDestroy() {
    if (Engine::HasCurrent())
        PhysicsWorld::Get().Remove(*this);
    // Cleared here and not in OnDisable, so a disabled collider still queues its changes but a
    // destroyed one does not.
    registered_ = false;
}

// ---- box ---------------------------------------------------------------------------
std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) const {
    Vec3 h = Scale(Abs(size_), scale) * 0.5f;
    return std::make_unique<btBoxShape>(bt::ToBt(h));
}
Vec3 BoxCollider::ClosestLocal(Vec3 local, Vec3 scale) const {
    Vec3 h = Scale(Abs(size_), scale) * 0.5f;
    return {std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
            std::clamp(local.z, -h.z, h.z)};
}
Vec3 BoxCollider::LocalExtents(Vec3 scale) const {
    return Scale(Abs(size_), scale) * 0.5f;
}

// ---- sphere ------------------------------------------------------------------------
namespace {
// A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
float SphereRadius(float r, Vec3 scale) {
    return std::fabs(r) * MaxOf(scale.x, MaxOf(scale.y, scale.z));
}
}  // namespace
std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) const {
    return std::make_unique<btSphereShape>(SphereRadius(radius_, scale));
}
Vec3 SphereCollider::ClosestLocal(Vec3 local, Vec3 scale) const {
    return ClosestOnSphere(local, SphereRadius(radius_, scale));
}
Vec3 SphereCollider::LocalExtents(Vec3 scale) const {
    float r = SphereRadius(radius_, scale);
    return {r, r, r};
}

// ---- capsule -----------------------------------------------------------------------
namespace {
struct CapsuleDims {
    float radius, half;  // half = half length of the inner segment
};
// Height scales along the axis and radius by the larger of the other two: radius 0.5, height 2,
// axis 1 at scale (1, 2, 1) gives r 0.5 and half 1.5. A scaled height under 2 * r gives half 0, a
// sphere.
CapsuleDims Capsule(float radius, float height, int axis, Vec3 scale) {
    float along = axis == 0 ? scale.x : (axis == 1 ? scale.y : scale.z);
    float across = axis == 0 ? MaxOf(scale.y, scale.z)
                             : (axis == 1 ? MaxOf(scale.x, scale.z) : MaxOf(scale.x, scale.y));
    float r = std::fabs(radius) * across;
    float half = MaxOf(0.0f, std::fabs(height) * along * 0.5f - r);
    return {r, half};
}
Vec3 AxisVec(int axis) {
    return axis == 0 ? Vec3::Right() : (axis == 1 ? Vec3::Up() : Vec3::Forward());
}
Vec3 ClosestOnCapsule(Vec3 local, CapsuleDims d, int axis) {
    Vec3 a = AxisVec(axis);
    float s = std::clamp(Dot(local, a), -d.half, d.half);
    Vec3 onSeg = a * s;
    return onSeg + ClosestOnSphere(local - onSeg, d.radius);
}
// Bullet takes the distance between the cap centres, not the full height, hence 2 * half.
std::unique_ptr<btCollisionShape> CapsuleShape(CapsuleDims d, int axis) {
    if (axis == 0)
        return std::make_unique<btCapsuleShapeX>(d.radius, 2 * d.half);
    if (axis == 2)
        return std::make_unique<btCapsuleShapeZ>(d.radius, 2 * d.half);
    return std::make_unique<btCapsuleShape>(d.radius, 2 * d.half);
}
Vec3 CapsuleExtents(CapsuleDims d, int axis) {
    Vec3 e{d.radius, d.radius, d.radius};
    float along = d.radius + d.half;
    if (axis == 0)
        e.x = along;
    else if (axis == 1)
        e.y = along;
    else
        e.z = along;
    return e;
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale) const {
    return CapsuleShape(Capsule(radius_, height_, direction_, scale), direction_);
}
Vec3 CapsuleCollider::ClosestLocal(Vec3 local, Vec3 scale) const {
    return ClosestOnCapsule(local, Capsule(radius_, height_, direction_, scale), direction_);
}
Vec3 CapsuleCollider::LocalExtents(Vec3 scale) const {
    return CapsuleExtents(Capsule(radius_, height_, direction_, scale), direction_);
}

}  // namespace platform

// The character capsule shares the capsule helpers above.
#include "platform/physics/character_controller.h"

namespace platform {

// Axis 1 is y here and in the two functions below, matching the unrotated capsule that Move
// sweeps.
std::unique_ptr<btCollisionShape> CharacterController::MakeShape(Vec3 scale) const {
    return CapsuleShape(Capsule(radius_, height_, 1, scale), 1);
}
Vec3 CharacterController::ClosestLocal(Vec3 local, Vec3 scale) const {
    return ClosestOnCapsule(local, Capsule(radius_, height_, 1, scale), 1);
}
Vec3 CharacterController::LocalExtents(Vec3 scale) const {
    return CapsuleExtents(Capsule(radius_, height_, 1, scale), 1);
}

}  // namespace platform
