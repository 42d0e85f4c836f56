/*
 * Ties each component class of the level flow to a name string, one call per class. The calls take
 * the classes as template arguments, so the headers that define them are included here, and some
 * headers bring more than one class. RegisterLevelTypes has to run before a scene or prefab that
 * uses these names is loaded.
 */
#include "level/LevelTypes.h"

#include "level/CameraController.h"
#include "level/CameraTypeHolder.h"
#include "level/FallNotice.h"
#include "level/GameOverListener.h"
#include "level/HamsterController.h"
#include "level/Installers.h"
#include "level/LevelButtons.h"
#include "level/LevelManager.h"
#include "level/LevelProgress.h"
#include "level/LevelView.h"
#include "level/ObstacleEventSender.h"
#include "level/Tile.h"
#include "level/TileTrigger.h"
#include "level/TilesManager.h"
#include "level/TimeScaleEnabler.h"
#include "level/Tutorial.h"
#include "level/WinnableTile.h"
#include "platform/assets/component_registration.h"

void RegisterLevelTypes() {
    // The string is separate from the class name: a class can be renamed in code while its string
    // stays, but a changed string no longer matches the files that hold the old one.
    platform::RegisterComponent<Tile>("Tile");
    platform::RegisterComponent<TilesManager>("TilesManager");
    platform::RegisterComponent<TileTrigger>("TileTrigger");
    platform::RegisterComponent<WinnableTile>("WinnableTile");
    platform::RegisterComponent<HamsterController>("HamsterController");
    platform::RegisterComponent<GameOverListener>("GameOverListener");
    platform::RegisterComponent<LevelManager>("LevelManager");
    platform::RegisterComponent<CameraController>("CameraController");
    platform::RegisterComponent<CameraTypeHolder>("CameraTypeHolder");
    platform::RegisterComponent<CameraFollower>("CameraFollower");
    platform::RegisterComponent<AlwaysLookAtCamera>("AlwaysLookAtCamera");
    platform::RegisterComponent<LevelView>("LevelView");
    platform::RegisterComponent<LevelProgress>("LevelProgress");
    platform::RegisterComponent<FallNotice>("FallNotice");
    platform::RegisterComponent<StartGameButton>("StartGameButton");
    platform::RegisterComponent<NextLevelButton>("NextLevelButton");
    platform::RegisterComponent<RestartLevelButton>("RestartLevelButton");
    platform::RegisterComponent<ReloadSceneButton>("ReloadSceneButton");
    platform::RegisterComponent<LoadSceneButton>("LoadSceneButton");
    platform::RegisterComponent<TimeScaleEnabler>("TimeScaleEnabler");
    platform::RegisterComponent<LoadNextSceneOnStart>("LoadNextSceneOnStart");
    platform::RegisterComponent<TutorialObject>("TutorialObject");
    platform::RegisterComponent<TutorialTrigger>("TutorialTrigger");
    // Hide is registered under a name as well, so it can be found by that string and not only
    // through a C++ call.
    platform::RegisterComponent<TutorialView>("TutorialView").Method("Hide", &TutorialView::Hide);
    platform::RegisterComponent<TutorialEnabler>("TutorialEnabler");
    platform::RegisterComponent<ObstacleEventSender>("ObstacleEventSender");
    // Only the concrete installers are registered, not the two class templates they derive from.
    // These first three bind an instance authored in the level scene.
    platform::RegisterComponent<CameraControllerInstaller>("CameraControllerInstaller");
    platform::RegisterComponent<TilesManagerInstaller>("TilesManagerInstaller");
    platform::RegisterComponent<PlayerInstaller>("PlayerInstaller");
    // These three make their manager from a prefab, and bind nothing if it does not load.
    platform::RegisterComponent<LevelManagerInstaller>("LevelManagerInstaller");
    platform::RegisterComponent<ObjectPoolInstaller>("ObjectPoolInstaller");
    platform::RegisterComponent<WindowsControllerInstaller>("WindowsControllerInstaller");
}
