// A collider's or body's watch on its transform while it has its own object in the physics
// world: the world learns which transforms moved without looking at every one each step.
#pragma once

#include "platform/core/transform.h"

namespace platform {

class PhysicsWorld;
class Collider;
class Rigidbody;

struct MoveWatch final : Transform::Observer {
    PhysicsWorld* world = nullptr;  // set while listed
    Collider* collider = nullptr;   // the owner, one of the two
    Rigidbody* body = nullptr;
    bool moved = false;  // queued for the next push
    void OnTransformChanged() override;
};

}  // namespace platform
