/*
 * Ties the component names used in scene and prefab files to the player's C++ classes, then
 * registers the hamster's animation.
 */
#include "player/PlayerTypes.h"

#include "level/GameOverListener.h"
#include "platform/assets/component_registration.h"
#include "player/CollisionBounce.h"
#include "player/HamsterAnimatorController.h"
#include "player/ObstaclesCollision.h"
#include "player/PlayerFollower.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"
#include "player/PlaygroundStarter.h"

void RegisterPlayerTypes() {
    // Files find a class by this string, so changing it breaks files that still use the old one.
    platform::RegisterComponent<CollisionBounce>("CollisionBounce");
    platform::RegisterComponent<ObstaclesCollision>("ObstaclesCollision");
    platform::RegisterComponent<PlayerFollower>("PlayerFollower");
    platform::RegisterComponent<PlayerInput>("PlayerInput");
    platform::RegisterComponent<PlayerMovement>("PlayerMovement");
    platform::RegisterComponent<PlaygroundStarter>("PlaygroundStarter");
    RegisterHamsterAnimation();
}
