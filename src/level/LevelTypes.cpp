#include "level/LevelTypes.h"

#include "level/CameraController.h"
#include "level/GameOverListener.h"
#include "level/Tile.h"
#include "level/TileTrigger.h"
#include "level/WinnableTile.h"
#include "platform/assets/component_registration.h"
#include "platform/core/engine.h"
#include "platform/core/trace.h"
#include "platform/physics/collider.h"
#include "player/PlayerMovement.h"
#include "player/TagsHolder.h"

void RegisterLevelTypes() {
    platform::RegisterComponent<CameraController>("CameraController");
    platform::RegisterComponent<GameOverListener>("GameOverListener");
    platform::RegisterComponent<Tile>("Tile");
    platform::RegisterComponent<TileTrigger>("TileTrigger");
    platform::RegisterComponent<WinnableTile>("WinnableTile");
}
