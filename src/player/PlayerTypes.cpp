#include "player/PlayerTypes.h"

#include "hookables/BaseHoockableObject.h"
#include "level/CameraController.h"
#include "level/GameOverListener.h"
#include "level/Tile.h"
#include "platform/assets/component_registration.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/debug/gizmos.h"
#include "platform/physics/collision.h"
#include "player/CollisionBounce.h"
#include "player/ObstaclesCollision.h"
#include "player/PlayerFollower.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"
#include "player/PlaygroundStarter.h"
#include "player/TagsHolder.h"

void RegisterPlayerTypes() {
    platform::RegisterComponent<CollisionBounce>("CollisionBounce");
    platform::RegisterComponent<ObstaclesCollision>("ObstaclesCollision");
    platform::RegisterComponent<PlayerFollower>("PlayerFollower");
    platform::RegisterComponent<PlayerInput>("PlayerInput");
    platform::RegisterComponent<PlayerMovement>("PlayerMovement");
    platform::RegisterComponent<PlaygroundStarter>("PlaygroundStarter");
}
