// The frame: the systems that join it, named once in the order they run, and Engine::Frame,
// which runs one frame step by step. Everything the game sees of "when" is decided here.
#include <algorithm>

#include "platform/assets/scene_loader.h"
#include "platform/audio/audio_system.h"
#include "platform/camera/camera_director.h"
#include "platform/core/engine.h"
#include "platform/debug/gizmos.h"
#include "platform/di/container.h"
#include "platform/physics/physics_world.h"
#include "platform/render/interpolation.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"

namespace platform {

void Engine::InstallSystems() {
    // In frame order.
    State<ScreenState>();                     // read by the input and the UI
    frame_.input = AddSystem<InputSystem>();  // 1. pointer input
    State<EventSystem>();                     // 1. the UI's pointer events, fed by the input
    frame_.interpolation = AddSystem<render::Interpolation>();  // 2. poses before each step
    frame_.physics = AddSystem<PhysicsWorld>();    // 2. simulation steps and their contacts
    /* routines are the engine's own */            // 3. delayed routines
    frame_.tweens = AddSystem<TweenSystem>();      // 3. tweens
    frame_.cameras = AddSystem<CameraDirector>();  // 4. cameras
    AddSceneLoadedHook([](Engine& e, const SceneInfo&, const std::vector<SceneObject*>&) {
        e.System<CameraDirector>().SceneLoaded();
    });
    frame_.gizmos = AddSystem<GizmoSystem>();        // 4. debug drawing
    frame_.audio = AddSystem<audio::AudioSystem>();  // 4. the sound mixed up to the frame
    // Scene loads, outside the frame's steps: files are read by the scene loader, then the DI
    // container binds and injects before the new objects go live.
    SceneLoader::Install(*this);
    DiSystem::Install(*this);
}

void Engine::Frame(float unscaledDelta) {
    if (shutDown_)
        return;
    auto& clock = state_.clock;
    if (unscaledDelta < 0)
        unscaledDelta = 0;
    clock.frameCount++;
    clock.unscaledDelta = unscaledDelta;
    clock.unscaledTime += unscaledDelta;
    clock.delta = std::min(unscaledDelta, clock.maximumDelta) * clock.timeScale;
    clock.time += clock.delta;

    // 1. Input: the pointer changes queued since the last frame (the UI's pointer events go out
    //    from here).
    frame_.input->ApplyQueued();
    RunPendingFirstFrames();

    // 2. Physics steps: an accumulator of scaled time, capped through maximumDeltaTime. Each
    //    step runs the components' physics-step hooks, then the simulation and its contacts.
    clock.accumulator += clock.delta;
    const double step = clock.fixedDelta;
    while (clock.accumulator + 1e-9 >= step) {
        clock.accumulator -= step;
        clock.fixedTime += step;
        clock.inFixedStep = true;
        RunPendingFirstFrames();
        ForRunningComponents([](Component& c) { c.OnPhysicsStep(); });
        frame_.interpolation->NoteStep();
        frame_.physics->Simulate(static_cast<float>(step));
        clock.inFixedStep = false;
        ResumeRoutines(true);
    }

    // 3. Frame hooks, then delayed routines, tweens and late hooks.
    RunPendingFirstFrames();
    ForRunningComponents([](Component& c) { c.OnFrame(); });
    ResumeRoutines(false);
    frame_.tweens->UpdateFrame();
    ForRunningComponents([](Component& c) { c.OnLateFrame(); });

    // 4. Cameras, debug drawing and the sound's mix; the program draws the frame once this
    //    returns.
    frame_.cameras->UpdateFrame();
    frame_.gizmos->DrawFrame(*this);
    frame_.audio->MixFrame();

    // 5. End of frame: destroys and scene switches; a new scene's cameras are placed at once,
    //    so the picture drawn next is of the new scene as its cameras see it.
    EndOfFrame();
    frame_.cameras->PlaceAfterLoad();
}

}  // namespace platform
