// The buttons of the level screens: start the run, next level, restart, reload the scene, load a
// named scene. Each acts on click through AbstractButton.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/di/container.h"
#include "ui/WindowManager/AbstractButton.h"

class PlayerMovement;
class LevelManager;

/// Starts the hamster's run.
class StartGameButton : public Brimwell::UserInterfaceManager::AbstractButton {
  public:
    void OnCreate() override;
    void OnButtonClick() override;

  private:
    platform::Ref<PlayerMovement> player;
};

/// Windows may be shown without the program-wide level manager (a window on its own in a
/// test or a preview), so a missing binding is reported when the button is used.
platform::Ref<LevelManager> ResolveLevelManager(platform::Injector& in);

class NextLevelButton : public Brimwell::UserInterfaceManager::AbstractButton {
  public:
    void InjectFields(platform::Injector& in) override { levelManager = ResolveLevelManager(in); }
    void OnButtonClick() override;
    /// False in a scene opened alone: a click then does nothing.
    bool HasLevelManager() const { return levelManager.get() != nullptr; }

  private:
    platform::Ref<LevelManager> levelManager;
};

/// Restarts the level; `afterLose` tells the level manager not to report the restart.
class RestartLevelButton : public Brimwell::UserInterfaceManager::AbstractButton {
  public:
    void InjectFields(platform::Injector& in) override { levelManager = ResolveLevelManager(in); }
    void OnButtonClick() override;
    /// False in a scene opened alone: a click then does nothing.
    bool HasLevelManager() const { return levelManager.get() != nullptr; }

    template <class V>
    void Reflect(V& v) {
        v("afterLose", afterLose);
    }

  private:
    bool afterLose = false;
    platform::Ref<LevelManager> levelManager;
};

/// Loads the active scene again, past the level manager.
class ReloadSceneButton : public Brimwell::UserInterfaceManager::AbstractButton {
  public:
    void OnButtonClick() override;
};

class LoadSceneButton : public Brimwell::UserInterfaceManager::AbstractButton {
  public:
    void OnButtonClick() override;

    template <class V>
    void Reflect(V& v) {
        v("sceneName", sceneName);
    }

  private:
    std::string sceneName;
};
