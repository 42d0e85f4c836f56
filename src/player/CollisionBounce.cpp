/*
 * Makes sure the object has a Rigidbody at creation and keeps a reference to it, which each
 * collision enter uses to push the body upward.
 */
#include "player/CollisionBounce.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collision.h"
#include "player/TagsHolder.h"

void CollisionBounce::OnCreate() {
    // The body the editor adds with the component; code-built objects get one here.
    auto* body = GetComponent<platform::Rigidbody>();
    if (!body)
        body = sceneObject().AddComponent<platform::Rigidbody>();
    rb = body;
}

void CollisionBounce::OnCollisionEnter(const platform::Collision& collision) {
    platform::Rigidbody* body = rb.get();
    // Forces do not move a kinematic body, so it is left alone.
    if (!body || body->isKinematic())
        return;
    if (collision.sceneObject->CompareTag(TagsHolder::RAGDOLL))
        return;
    body->AddForce(platform::Vec3::Up() * force, platform::ForceMode::Force);
}
