// Helpers the physics world's sources share (building, stepping, contacts, queries); private
// to this folder.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform::world_detail {

// A contact point counts as touching up to this separation (Bullet keeps points a little
// beyond the surface for stable stacking).
constexpr float kTouchDistance = 0.01f;
// A kinematic body that moves farther than this in one step was placed, not moved: it gets
// no velocity, so it does not fling what it touches or holds.
constexpr float kTeleportDistance = 1.0f;

inline bool IsTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

inline int LayerOf(const btCollisionObject* o) {
    return o->getUserIndex2() & 31;
}

/// The solid colliders whose body is `body`: below its object, down to the next body. A
/// collider is only ever in the shape of the body it is attached to, never of a second body
/// on the same object.
inline void CollectColliders(Transform& t, const Rigidbody& body, std::vector<Collider*>& out) {
    if (&t != &body.transform())
        if (auto* rb = t.sceneObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
            return;
    for (auto* c : t.sceneObject().GetComponents<Collider>())
        if (c->isActiveAndEnabled() && !c->isTrigger() && !dynamic_cast<CharacterController*>(c) &&
            c->attachedRigidbody() == &body)
            out.push_back(c);
    for (Transform* child : t.children())
        CollectColliders(*child, body, out);
}

inline btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return bt::Pose(t.TransformPoint(c.center()), t.rotation());
}

/// Adds the time until it goes out of scope to `total`: what a call into Bullet cost.
class BulletClock {
  public:
    explicit BulletClock(double& total) : total_(total) {}
    ~BulletClock() {
        total_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    BulletClock(const BulletClock&) = delete;
    BulletClock& operator=(const BulletClock&) = delete;

  private:
    double& total_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// Colliders and bodies are kept in creation order (ascending instance id).
template <class T>
bool ById(const T* a, const T* b) {
    return a->GetInstanceID() < b->GetInstanceID();
}

}  // namespace platform::world_detail
