// The installers of the game's managers. Scene-instance installers bind a manager of their
// level scene; template installers (in the boot scene's program-wide container) make the
// manager from its template through the container, then bind it.
#pragma once

#include "level/CameraController.h"
#include "level/LevelManager.h"
#include "level/TilesManager.h"
#include "platform/assets/prefab.h"
#include "platform/core/object.h"
#include "platform/di/container.h"
#include "player/PlayerMovement.h"
#include "pool/ObjectPool/ObjectPoolController.h"
#include "ui/WindowManager/WindowsController.h"

/// Binds one authored scene instance of T.
template <class T>
class SceneInstanceInstaller : public platform::Installer {
  public:
    void InstallBindings(platform::DiContainer& container) override {
        container.Bind<T>().FromInstance(instance.get()).AsSingle().NonLazy();
    }

  protected:
    platform::Ref<T> instance;
};

/// Makes T from an authored template through the container, then binds it.
template <class T>
class TemplateInstaller : public platform::Installer {
  public:
    void InstallBindings(platform::DiContainer& container) override {
        // A template that does not load has been reported by the loader; nothing is bound.
        if (T* made = container.InstantiatePrefabForComponent<T>(prefab))
            container.Bind<T>().FromInstance(made).AsSingle().NonLazy();
    }

  protected:
    platform::PrefabRef prefab;
};

class CameraControllerInstaller : public SceneInstanceInstaller<CameraController> {
  public:
    template <class V>
    void Reflect(V& v) {
        v("controller", instance);
    }
};

class TilesManagerInstaller : public SceneInstanceInstaller<TilesManager> {
  public:
    template <class V>
    void Reflect(V& v) {
        v("manager", instance);
    }
};

class PlayerInstaller : public SceneInstanceInstaller<PlayerMovement> {
  public:
    template <class V>
    void Reflect(V& v) {
        v("player", instance);
    }
};

class LevelManagerInstaller : public TemplateInstaller<LevelManager> {
  public:
    template <class V>
    void Reflect(V& v) {
        v("levelManager", prefab);
    }
};

class ObjectPoolInstaller : public TemplateInstaller<Brimwell::ObjectPool::ObjectPoolController> {
  public:
    template <class V>
    void Reflect(V& v) {
        v("controller", prefab);
    }
};

class WindowsControllerInstaller
    : public TemplateInstaller<Brimwell::UserInterfaceManager::WindowsController> {
  public:
    template <class V>
    void Reflect(V& v) {
        v("controller", prefab);
    }
};
