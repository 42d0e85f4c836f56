/*
 * Registers the demo components under their names and gives them their behaviour: the installer
 * binds one counter into the container, injection passes it to the pulse, and the pulse's routine
 * raises it.
 */
#include "app/demo_components.h"

#include "platform/assets/component_registration.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"

namespace app {

void RegisterDemoTypes() {
    platform::RegisterComponent<SceneStarter>("SceneStarter");
    platform::RegisterComponent<DemoCounter>("DemoCounter");
    platform::RegisterComponent<DemoInstaller>("DemoInstaller");
    platform::RegisterComponent<DemoSpinner>("DemoSpinner");
    platform::RegisterComponent<DemoPulse>("DemoPulse");
}

void SceneStarter::OnFirstFrame() {
    if (!scene.empty())
        platform::SceneManager::LoadScene(scene);
}

void DemoInstaller::InstallBindings(platform::DiContainer& container) {
    // When no DemoCounter comes back, nothing is bound.
    auto* c = container.InstantiatePrefabForComponent<DemoCounter>(counter);
    if (c)
        container.Bind<DemoCounter>().FromInstance(c).AsSingle().NonLazy();
}

void DemoSpinner::OnFrame() {
    auto& t = transform();
    // Scaling by the frame's length keeps the speed independent of the frame rate: at 90 degrees
    // per second, a 0.02 s frame turns 1.8 degrees.
    t.SetLocalRotation(platform::Quat::AngleAxis(degreesPerSecond * platform::Time::deltaTime(),
                                                 platform::Vec3::Up()) *
                       t.localRotation());
}

void DemoPulse::OnFirstFrame() {
    StartRoutine(Pulse());
}

platform::Routine DemoPulse::Pulse() {
    while (true) {
        // The wait comes first, so no pulse falls on the first frame.
        co_await platform::WaitSeconds(interval);
        int n = counter ? ++counter->pulses : 0;
        platform::Trace::Emit("demo_pulse", {{"object", name()}, {"count", n}});
    }
}

}  // namespace app
