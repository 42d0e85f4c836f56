// Components of the boot and demo scenes that exercise the engine before the game's own scenes
// exist: a starter that opens a scene, a program-wide counter bound through DI, a spinner and
// a pulse driven by a delayed routine.
#pragma once

#include <string>

#include "platform/assets/prefab.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/di/container.h"

namespace app {

/// Registers these components by name (the program and the tests call it once).
void RegisterDemoTypes();

/// Opens the scene `scene` (by name) on its first frame.
class SceneStarter : public platform::Component {
  public:
    std::string scene;
    void OnFirstFrame() override;
    template <class V>
    void Reflect(V& v) {
        v("scene", scene);
    }
};

/// Lives for the whole run (made by the program-wide installer); counts pulses.
class DemoCounter : public platform::Component {
  public:
    int pulses = 0;
    bool ReceivesFrameHooks() const override { return false; }
};

/// Binds a DemoCounter made from a template into its container.
class DemoInstaller : public platform::Installer {
  public:
    platform::PrefabRef counter;
    void InstallBindings(platform::DiContainer& container) override;
    template <class V>
    void Reflect(V& v) {
        v("counter", counter);
    }
};

/// Turns its object about +y at `degreesPerSecond` of scaled time.
class DemoSpinner : public platform::Component {
  public:
    float degreesPerSecond = 90;
    void OnFrame() override;
    template <class V>
    void Reflect(V& v) {
        v("degreesPerSecond", degreesPerSecond);
    }
};

/// Every `interval` seconds: counts a pulse on the injected counter and traces it.
class DemoPulse : public platform::Component {
  public:
    float interval = 1;
    platform::Ref<DemoCounter> counter;
    void InjectFields(platform::Injector& in) override { in(counter); }
    void OnFirstFrame() override;
    template <class V>
    void Reflect(V& v) {
        v("interval", interval);
    }

  private:
    platform::Routine Pulse();
};

}  // namespace app
