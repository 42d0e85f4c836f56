/*
 * Turns each click on a level screen into a call on the player, the level manager or the scene
 * manager. The next and restart buttons go through Manager, which logs an error and passes back
 * null when nothing was bound. The reload and load-by-name buttons call SceneManager directly, so
 * the click itself changes neither the saved position nor the attempt count.
 */
#include "level/LevelButtons.h"

#include "level/LevelManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "player/PlayerMovement.h"

using platform::SceneManager;

void StartGameButton::OnCreate() {
    AbstractButton::OnCreate();
    player = sceneObject().engine().FindObjectOfType<PlayerMovement>();
}

void StartGameButton::OnButtonClick() {
    // A window made while its scene is still being built finds no player yet; the scene is
    // complete by the first click.
    if (!player)
        player = sceneObject().engine().FindObjectOfType<PlayerMovement>();
    if (PlayerMovement* p = player.get())
        p->SetRunningState();
}

// A missing binding leaves the Ref empty here, and the button finds that out only at the click,
// through Manager.
platform::Ref<LevelManager> ResolveLevelManager(platform::Injector& in) {
    return platform::Ref<LevelManager>(in.container().TryResolve<LevelManager>());
}

namespace {
LevelManager* Manager(const platform::Component& button, LevelManager* manager) {
    if (!manager)
        platform::Log::Error(button.name() + ": no LevelManager is bound; the click does nothing");
    return manager;
}
}  // namespace

void NextLevelButton::OnButtonClick() {
    if (LevelManager* m = Manager(*this, levelManager.get()))
        m->NextLevel();
}

void RestartLevelButton::OnButtonClick() {
    if (LevelManager* m = Manager(*this, levelManager.get()))
        m->RestartLevel(afterLose);
}

void ReloadSceneButton::OnButtonClick() {
    SceneManager::LoadSceneAsync(SceneManager::GetActiveScene().buildIndex);
}

void LoadSceneButton::OnButtonClick() {
    // A negative index marks an unknown name and must not reach LoadSceneAsync.
    int index = sceneObject().engine().BuildIndexOf(sceneName);
    if (index < 0) {
        platform::Log::Error("LoadSceneButton '" + name() + "': scene '" + sceneName +
                             "' is not in the build list");
        return;
    }
    SceneManager::LoadSceneAsync(index);
}
