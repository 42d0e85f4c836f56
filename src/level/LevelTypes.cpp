// Registers the level flow's component types under their own names, for scene and prefab files.
#include "level/CameraController.h"
#include "level/CameraTypeHolder.h"
#include "level/GameOverListener.h"
#include "level/HamsterController.h"
#include "level/Installers.h"
#include "level/LevelButtons.h"
#include "level/LevelManager.h"
#include "level/LevelView.h"
#include "level/ObstacleEventSender.h"
#include "level/Tile.h"
#include "level/TileTrigger.h"
#include "level/TilesManager.h"
#include "level/TimeScaleEnabler.h"
#include "level/Tutorial.h"
#include "level/WinnableTile.h"
#include "platform/assets/component_registration.h"

NUTRUN_COMPONENT(Tile);
NUTRUN_COMPONENT(TilesManager);
NUTRUN_COMPONENT(TileTrigger);
NUTRUN_COMPONENT(WinnableTile);
NUTRUN_COMPONENT(HamsterController);
NUTRUN_COMPONENT(GameOverListener);
NUTRUN_COMPONENT(LevelManager);
NUTRUN_COMPONENT(CameraController);
NUTRUN_COMPONENT(CameraTypeHolder);
NUTRUN_COMPONENT(CameraFollower);
NUTRUN_COMPONENT(AlwaysLookAtCamera);
NUTRUN_COMPONENT(LevelView);
NUTRUN_COMPONENT(StartGameButton);
NUTRUN_COMPONENT(NextLevelButton);
NUTRUN_COMPONENT(RestartLevelButton);
NUTRUN_COMPONENT(ReloadSceneButton);
NUTRUN_COMPONENT(LoadSceneButton);
NUTRUN_COMPONENT(TimeScaleEnabler);
NUTRUN_COMPONENT(LoadNextSceneOnStart);
NUTRUN_COMPONENT(TutorialObject);
NUTRUN_COMPONENT(TutorialTrigger);
NUTRUN_COMPONENT(TutorialView);
NUTRUN_COMPONENT(TutorialEnabler);
NUTRUN_COMPONENT(ObstacleEventSender);
NUTRUN_COMPONENT(CameraControllerInstaller);
NUTRUN_COMPONENT(TilesManagerInstaller);
NUTRUN_COMPONENT(PlayerInstaller);
NUTRUN_COMPONENT(LevelManagerInstaller);
NUTRUN_COMPONENT(ObjectPoolInstaller);
NUTRUN_COMPONENT(WindowsControllerInstaller);
