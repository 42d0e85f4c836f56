// The engine context: owns every scene object, runs the life cycle and the frame loop, and
// holds all engine state: the clock, log, settings, random generator, prefs and trace
// (EngineState), the event listeners, the systems that join the frame (input, physics, tweens,
// cameras, debug drawing) and every other area's own state (State<T>(): UI, DI, caches,
// recorders, the save package, ...). There is one current engine; the static facades (Time,
// SceneManager, Log, ...) reach it, so two engines in one process share nothing and a new one
// starts clean. The frame, with the systems that join it in order, is in platform/frame.cpp.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_state.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace platform {

class InputSystem;
class PhysicsWorld;
class TweenSystem;
class CameraDirector;
class GizmoSystem;
namespace audio {
class AudioSystem;
}
namespace render {
class Interpolation;
}
namespace detail {
/// What an engine owns besides its objects, destroyed with it in the order it was made.
struct EngineOwned {
    virtual ~EngineOwned() = default;
    /// What the engine's lookup holds for it (a state's value), so the lookup forgets it first
    /// when it goes.
    virtual const void* address() const { return this; }
};
template <class T>
struct EngineStateSlot : EngineOwned {
    T value;
    const void* address() const override { return &value; }
};
}  // namespace detail

/// A system that joins the frame: made with the engine, in frame order, and called at its step
/// of Engine::Frame (platform/frame.cpp). Other per-engine state is Engine::State<T>().
class EngineSystem : public detail::EngineOwned {};

/// A scene's name: its file name without folders and the ".scene.json" ending, so
/// "scenes/My.Level_5.scene.json" is "My.Level_5" (another file loses its last extension).
std::string SceneNameOf(const std::string& path);

struct SceneInfo {
    std::string name;  // SceneNameOf its path ("Level_3")
    std::string path;  // as in the build list ("scenes/Level_3.scene.json")
    int buildIndex = -1;
    int handle = 0;
    bool IsValid() const { return handle != 0; }
};

/// Progress of an asynchronous scene load.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

  private:
    friend class Engine;
    float progress_ = 0;
    bool done_ = false;
    int framesLeft = 2;
};

/// Loads a scene file's objects into the engine (held, not yet live). Set by the asset layer.
using SceneFileLoader = std::function<bool(Engine&, const std::string& path, int handle,
                                           std::vector<SceneObject*>& roots, std::string& error)>;
/// Copies an object tree with its components. Set by the asset layer, which knows the types.
using ObjectCloner = std::function<SceneObject*(Engine&, const SceneObject&, Transform* parent)>;
/// Runs after a scene's objects exist and before they go live (the DI container hooks here).
using SceneLoadedHook = std::function<void(Engine&, const SceneInfo&, std::vector<SceneObject*>&)>;

class Engine {
  public:
    Engine();
    ~Engine();
    /// Ends the engine's life in a fixed order: every object is disabled and destroyed while
    /// the state and every system still stand (so a hook may call any facade), then the
    /// systems go, the last made first. The destructor does it; a program calls it earlier
    /// when what hooks write to (a trace stream, say) goes before the engine. Afterwards the
    /// engine holds nothing and runs no more frames.
    void Shutdown();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine: the one made last and not yet destroyed. Outside any engine (a
    /// command that runs no frames), a standalone engine of the process, made on first use.
    static Engine& Current();
    /// False outside any engine made by the program (the standalone one does not count).
    static bool HasCurrent();

    /// The state behind the core's facades (Time, Log, App, Random, Prefs, Trace).
    EngineState& state() { return state_; }
    /// The events holding this engine's listeners.
    EventRegistry& events() { return events_; }

    // ---- objects --------------------------------------------------------------------
    /// A new, active scene object in the active scene (or under `parent`).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// A new object that is not live yet: no hooks run until MakeLive. Loaders use this.
    SceneObject* CreateHeldObject(std::string name, Transform* parent, int sceneHandle);
    /// Brings held objects (and their children) to life: on-create and on-enable run, in order,
    /// for every active one.
    void MakeLive(const std::vector<SceneObject*>& roots);
    /// A copy of `original` and its children with their components (authored fields copied
    /// through the component registry), under `parent`; references inside the copied tree
    /// point into the copy.
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);

    /// Destroys at the end of the frame (a component, or an object with its children).
    void Destroy(Object* object);
    /// Destroys at once: on-disable and on-destroy run now and handles read null; the memory
    /// goes at the end of the frame.
    void DestroyImmediate(Object* object);

    /// Every live object, in creation order.
    std::vector<SceneObject*> AllObjects() const;
    /// Grows whenever an object or component is made, made live, activated, deactivated or
    /// destroyed: a caller that keeps what it found may keep it while this stays the same.
    uint64_t ObjectsVersion() const { return objectsVersion_; }
    SceneObject* Find(const std::string& name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (o->IsAlive() && !o->held_ && (includeInactive || o->activeInHierarchy()))
                if (auto* c = o->GetComponent<T>())
                    return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o->IsAlive() && !o->held_ && (includeInactive || o->activeInHierarchy()))
                for (auto* c : o->GetComponents<T>())
                    out.push_back(c);
        return out;
    }

    // ---- scenes ---------------------------------------------------------------------
    void SetBuildList(std::vector<std::string> scenePaths);
    /// Reads assets/build.json; false with `error` set when it is missing or malformed.
    bool LoadBuildList(std::string& error);
    const std::vector<std::string>& buildList() const { return buildList_; }
    int BuildIndexOf(const std::string& nameOrPath) const;
    /// Switches to the scene at the end of this frame.
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Loads at once (tests and the program start). False with `error` when the file is bad.
    bool LoadSceneNow(int buildIndex, std::string& error);
    bool LoadSceneFileNow(const std::string& path, std::string& error);
    const SceneInfo& activeScene() const { return active_; }
    /// Keeps a root object (and its children) across scene loads.
    void KeepAcrossLoads(SceneObject& object);
    static constexpr int kPersistentScene = -1;
    /// Keeps every object of scene `handle`, also those made in it later, across loads (the
    /// boot scene, whose objects live for the run).
    void KeepSceneAcrossLoads(int handle);
    /// Whether `object` (through its root) outlives the next scene load.
    bool IsKeptAcrossLoads(const SceneObject& object) const;
    void SetSceneFileLoader(SceneFileLoader loader) { sceneLoader_ = std::move(loader); }
    void AddSceneLoadedHook(SceneLoadedHook hook) { sceneHooks_.push_back(std::move(hook)); }
    void SetObjectCloner(ObjectCloner cloner) { cloner_ = std::move(cloner); }

    // ---- frame ----------------------------------------------------------------------
    /// Runs one frame that lasted `unscaledDelta` real seconds (the virtual clock's tick).
    void Frame(float unscaledDelta);
    /// Asks the loop driving this engine to stop after the current frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// The error of the first scene switch that failed to load (logged when it happened), or
    /// empty. A program running unattended treats it as bad content rather than play on.
    const std::string& sceneSwitchError() const { return sceneSwitchError_; }

    // ---- systems and state ------------------------------------------------------------
    /// The frame's system of type T, or null (an engine makes them all at its start).
    template <class T>
    T* GetSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// The frame's system of type T (a standalone engine makes it on first use).
    template <class T>
    T& System() {
        static_assert(std::is_base_of_v<EngineSystem, T>, "per-engine storage is State<T>()");
        if (T* s = GetSystem<T>())
            return *s;
        return *AddSystem<T>();
    }
    /// This engine's T (any default-constructible type): made on first use, destroyed with the
    /// engine. Where an area keeps what belongs to one engine rather than to the process.
    template <class T>
    T& State() {
        if (T* s = FindState<T>())
            return *s;
        auto slot = std::make_unique<detail::EngineStateSlot<T>>();
        T* raw = &slot->value;
        statesByType_[std::type_index(typeid(T))] = raw;
        owned_.push_back(std::move(slot));
        return *raw;
    }
    /// This engine's T if it was made, else null.
    template <class T>
    T* FindState() const {
        auto it = statesByType_.find(std::type_index(typeid(T)));
        return it == statesByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// Calls `fn` on every running component (enabled, on an active object, past its first
    /// frame), in the order they started running. Components enabled meanwhile wait for the
    /// next pass; removed ones are skipped.
    template <class Fn>
    void ForRunningComponents(Fn&& fn) {
        size_t n = running_.size();
        for (size_t i = 0; i < n; ++i) {
            if (Component* c = running_[i])
                fn(*c);
        }
    }

    // ---- routines -------------------------------------------------------------------
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    size_t RoutineCount() const { return routines_.size(); }

  private:
    friend class SceneObject;
    friend class Component;
    /// The next instance id of this engine's objects and components.
    int64_t NextObjectId() { return nextObjectId_++; }
    struct Standalone {};
    explicit Engine(Standalone);
    /// Adds the platform's systems, in frame order (platform/frame.cpp).
    void InstallSystems();
    template <class T>
    T* AddSystem() {
        auto s = std::make_unique<T>();
        T* raw = s.get();
        systemsByType_[std::type_index(typeid(T))] = raw;
        owned_.push_back(std::move(s));
        return raw;
    }
    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner;
        Ref<Component> ownerRef;
        bool stopped = false;  // destroyed lazily, never while it runs
    };

    void Activate(SceneObject& object);  // subtree became active in hierarchy
    void Deactivate(SceneObject& object);
    void ComponentBecameLive(Component& c);
    void EnableComponent(Component& c);
    void AddRunning(Component& c);
    void DisableComponent(Component& c);
    void DestroyComponentNow(Component& c);
    void DestroyObjectNow(SceneObject& o);
    void RunPendingFirstFrames();
    void ResumeRoutines(bool fixedStep);
    void StopRoutinesOf(SceneObject& object);
    void EndOfFrame();
    void SwitchScene(int buildIndex);
    bool LoadSceneFile(const std::string& path, int buildIndex, std::string& error);
    void CollectGarbage();

    // Declared first, so they outlive everything that reads them while the engine goes.
    EngineState state_;
    EventRegistry events_;
    /// The systems Engine::Frame names, in frame order (owned by systems_).
    struct FrameSystems {
        InputSystem* input = nullptr;
        render::Interpolation* interpolation = nullptr;
        PhysicsWorld* physics = nullptr;
        TweenSystem* tweens = nullptr;
        CameraDirector* cameras = nullptr;
        GizmoSystem* gizmos = nullptr;
        audio::AudioSystem* audio = nullptr;
    } frame_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> running_;  // enabled components on active objects; null = removed
    std::vector<Ref<Component>> pendingFirstFrame_;
    std::vector<Object*> destroyQueue_;
    bool haveGarbage_ = false;
    uint64_t objectsVersion_ = 0;
    std::vector<RoutineEntry> routines_;
    Routine::Handle runningRoutine_;

    std::vector<std::string> buildList_;
    SceneInfo active_;
    int nextSceneHandle_ = 1;
    std::set<int> persistentScenes_;
    int pendingScene_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    std::vector<int> asyncTargets_;
    SceneFileLoader sceneLoader_;
    std::vector<SceneLoadedHook> sceneHooks_;
    ObjectCloner cloner_;

    std::vector<std::unique_ptr<detail::EngineOwned>> owned_;  // systems and states, as made
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    std::unordered_map<std::type_index, void*> statesByType_;
    bool quitRequested_ = false;
    int64_t nextObjectId_ = 1;
    std::string sceneSwitchError_;
    bool standalone_ = false;
    bool shutDown_ = false;
    /// Rounds of teardown for objects that hooks make while the scene goes.
    static constexpr int kTeardownPasses = 8;
    Engine* previous_ = nullptr;
};

}  // namespace platform
