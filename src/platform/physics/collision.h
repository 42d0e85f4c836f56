// What a contact callback receives: the other side of a touching pair, as seen from the
// component's side. Filled by PhysicsWorld after each step; valid only during the callback.
#pragma once

#include <vector>

#include "platform/math/vec.h"

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vec3 point;
    /// Points from the other collider toward this side.
    Vec3 normal;
    /// Negative while the shapes interpenetrate.
    float separation = 0;
};

struct Collision {
    /// The collider that was hit.
    Collider* collider = nullptr;
    /// The body that collider is attached to, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The collider's scene object (its tag is what callers usually compare).
    SceneObject* sceneObject = nullptr;
    /// The hit body's transform when there is one, else the collider's.
    Transform* transform = nullptr;
    /// Velocity of the other side relative to this side, world units per second.
    Vec3 relativeVelocity;
    /// Up to four points of the contact manifold.
    std::vector<ContactPoint> contacts;
};

}  // namespace platform
