/*
 * Passes a touch of an object tagged as an obstacle on to PlayerMovement::Die, using a shared flag
 * to ignore later touches.
 */
#include "player/ObstaclesCollision.h"

#include "platform/physics/collision.h"
#include "player/PlayerMovement.h"
#include "player/TagsHolder.h"

// The flag is static and outlives a level's objects, so each start has to clear it.
void ObstaclesCollision::OnFirstFrame() {
    isDead = false;
}

void ObstaclesCollision::OnCollisionEnter(const platform::Collision& collision) {
    if (!collision.sceneObject->CompareTag(TagsHolder::OBSTACLE) || isDead)
        return;
    isDead = true;
    if (PlayerMovement* m = movement.get())
        m->Die();
}
