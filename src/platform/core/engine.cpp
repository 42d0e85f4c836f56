/*
 * Drives objects and components from creation to freed memory, and switches scenes and resumes
 * routines on the way. New objects start held; MakeLive releases them, and ComponentBecameLive,
 * EnableComponent and RunPendingFirstFrames take each component through its first hooks into
 * running_, the list frame hooks are dispatched from. Destroying runs the hooks and marks things
 * dead, while CollectGarbage frees the memory at the end of the frame, so raw pointers held during
 * a frame stay readable. Hooks can call back into nearly all of this, which is why flags are set
 * before hooks run and state is tested again after them.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/serialization/json_file.h"

namespace platform {

namespace {
// Top of a stack of engines linked through previous_; null while the program has made none.
Engine* current = nullptr;

template <class Fn>
void ForSubtree(SceneObject& o, Fn&& fn) {
    // Parents come before children, and the child list is read after fn, so children that fn
    // attaches to this object are visited too.
    fn(o);
    // Copy: hooks may re-parent children.
    auto children = o.transform().children();
    for (Transform* c : children)
        ForSubtree(c->sceneObject(), fn);
}
}  // namespace

std::string SceneNameOf(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    static const std::string kEnding = ".scene.json";
    // For "Level_3.scene.json" the size is 18 and the ending 11, so the first 7 characters,
    // "Level_3", remain. A name that is nothing but the ending fails the size test and loses just
    // its last extension.
    if (name.size() > kEnding.size() &&
        name.compare(name.size() - kEnding.size(), kEnding.size(), kEnding) == 0)
        return name.substr(0, name.size() - kEnding.size());
    // Another kind of file: its last extension goes.
    auto dot = name.find_last_of('.');
    // A dot at position 0 starts the name rather than an extension, so such a name stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

Engine::Engine() : previous_(current) {
    // Must precede InstallSystems, so that systems reading a facade while being made reach this
    // engine and not the previous one.
    current = this;
    InstallSystems();
}

Engine::Engine(Standalone) : standalone_(true) {
    // Made while no engine is current, so what its systems read while being made is its own.
    Engine* outer = current;
    current = this;
    InstallSystems();
    current = outer;
}

Engine::~Engine() {
    Shutdown();
    if (standalone_)
        return;
    // Engines stack: the one made before this is current again. One made later and still
    // alive (a test replacing its engine makes the new one first) stays current.
    if (current == this) {
        current = previous_;
        return;
    }
    // Unlinks this engine from the middle of the stack: with A made before B and A destroyed
    // first, B's previous_ changes from A to whatever A pointed at.
    for (Engine* e = current; e; e = e->previous_)
        if (e->previous_ == this) {
            e->previous_ = previous_;
            break;
        }
}

void Engine::Shutdown() {
    if (shutDown_)
        return;
    // Set before any hook runs, so a hook that calls Shutdown again returns at once.
    shutDown_ = true;
    // The hooks that run below reach this engine through the facades, also when another
    // engine was made after it.
    Engine* outer = current;
    current = this;
    // Objects first, while the state and every system stand: a disable or destroy hook may
    // call any facade. Hooks that make objects while the scene goes see those go as well.
    for (int pass = 0; pass < kTeardownPasses; ++pass) {
        // Roots are gathered afresh on each pass: an object made by a destroy hook in pass one is
        // found in pass two. The pass limit ends the loop even if hooks keep making objects; what
        // is left then is freed below without its destroy hooks.
        std::vector<SceneObject*> roots;
        for (auto& o : objects_)
            if (o->IsAlive() && !o->destroying_ && !o->transform().parent())
                roots.push_back(o.get());
        if (roots.empty())
            break;
        for (SceneObject* r : roots)
            DestroyObjectNow(*r);
    }
    // Entries hold plain coroutine handles, so clearing the vector alone would leak the suspended
    // frames.
    for (auto& r : routines_)
        if (r.handle)
            r.handle.destroy();
    routines_.clear();
    pendingFirstFrame_.clear();
    destroyQueue_.clear();
    objects_.clear();
    running_.clear();
    // Then the systems and states, the last made first: one may lean on one made before it,
    // and finds it still there.
    frame_ = {};
    while (!owned_.empty()) {
        // Taken off the list before its destructor runs: a destructor that asks for State<T>() may
        // append to owned_, and the loop then picks that up as well.
        std::unique_ptr<detail::EngineOwned> owned = std::move(owned_.back());
        owned_.pop_back();
        std::erase_if(systemsByType_, [&](const auto& entry) {
            return static_cast<detail::EngineOwned*>(entry.second) == owned.get();
        });
        // States are looked up by the address of their value, not of the slot around it, hence
        // address() instead of the owned pointer.
        std::erase_if(statesByType_,
                      [&](const auto& entry) { return entry.second == owned->address(); });
        owned.reset();
    }
    // Comes after the systems and states, whose destructors may still touch events, and before the
    // outer engine becomes current again.
    events_.DropAll(*this);
    current = outer;
}

Engine& Engine::Current() {
    // The standalone engine is returned without being stored in current, so HasCurrent stays false
    // while it is in use.
    if (current)
        return *current;
    // Never destroyed: static events may still hold its listeners while the program ends.
    static Engine* standalone = new Engine(Standalone{});
    return *standalone;
}
bool Engine::HasCurrent() {
    return current != nullptr;
}

// ---- objects -------------------------------------------------------------------------------

SceneObject* Engine::CreateHeldObject(std::string name, Transform* parent, int sceneHandle) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = o.get();
    // Held objects are skipped by AllObjects, Find and the type searches, so half-built ones are
    // not found.
    raw->held_ = true;
    raw->sceneHandle_ = sceneHandle;
    ++objectsVersion_;
    objects_.push_back(std::move(o));
    if (parent)
        raw->transform().SetParent(parent, false);
    return raw;
}

SceneObject* Engine::CreateObject(std::string name, Transform* parent) {
    SceneObject* o = CreateHeldObject(std::move(name), parent, active_.handle);
    // MakeLive runs hooks before this returns, so the caller may receive an object that its own
    // hooks have already destroyed or deactivated.
    MakeLive({o});
    return o;
}

void Engine::MakeLive(const std::vector<SceneObject*>& roots) {
    ++objectsVersion_;
    // Every root is released before the first hook runs, so a hook in the first tree can already
    // find objects of the last one.
    for (SceneObject* r : roots)
        ForSubtree(*r, [](SceneObject& o) { o.held_ = false; });
    // Tested per root at its turn, because hooks of an earlier root may have destroyed or
    // deactivated this one.
    for (SceneObject* r : roots)
        if (r->IsAlive() && r->activeInHierarchy())
            Activate(*r);
}

SceneObject* Engine::Instantiate(const SceneObject& original, Transform* parent) {
    if (!cloner_) {
        Log::Error("Instantiate: no object cloner is installed");
        return nullptr;
    }
    return cloner_(*this, original, parent);
}

// Brings an object's own components live in list order, then descends. An inactive child is
// skipped with its whole subtree.
void Engine::Activate(SceneObject& object) {
    if (!object.activeSelf_ || !object.IsAlive())
        return;
    ++objectsVersion_;
    // Index loop: hooks may add components to the object being activated.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!object.activeInHierarchy())
            return;  // a hook deactivated it
        if (c.IsAlive())
            ComponentBecameLive(c);
    }
    auto children = object.transform().children();
    for (Transform* child : children)
        if (child->sceneObject().activeSelf_ && object.activeInHierarchy())
            Activate(child->sceneObject());
}

void Engine::Deactivate(SceneObject& object) {
    ++objectsVersion_;
    for (auto& c : object.components_)
        DisableComponent(*c);
    // Runs after the disable hooks and marks routines as stopped; their frames are destroyed later
    // by ResumeRoutines.
    StopRoutinesOf(object);
    auto children = object.transform().children();
    // A child that is itself inactive was not running, so its subtree needs no work.
    for (Transform* child : children)
        if (child->sceneObject().activeSelf_)
            Deactivate(child->sceneObject());
}

// Entry point for activation, for SetEnabled(true) and for going live. A disabled component on an
// active object still gets OnCreate here, but OnEnable waits until it is enabled.
void Engine::ComponentBecameLive(Component& c) {
    ++objectsVersion_;
    if (!c.created_) {
        // Set before the hook: if OnCreate calls SetEnabled(false) and then SetEnabled(true), the
        // nested call skips OnCreate, enables the component, and leaves enableApplied_ set so the
        // outer call does not enable it twice.
        c.created_ = true;
        c.OnCreate();
    }
    // Everything is tested after OnCreate, which may have destroyed or disabled the component or
    // deactivated its object.
    if (c.IsAlive() && !c.destroying_ && c.enabled_ && !c.enableApplied_ &&
        c.owner_->activeInHierarchy())
        EnableComponent(c);
}

void Engine::EnableComponent(Component& c) {
    c.enableApplied_ = true;
    // A component joins the per-frame list once its first-frame hook has run, so the
    // dispatch loops need no per-component test.
    if (c.started_)
        AddRunning(c);
    c.OnEnable();
    // OnEnable may have disabled the component again, hence the test of enableApplied_.
    // startQueued_ keeps one queue entry however often it is toggled before its first frame.
    if (!c.started_ && !c.startQueued_ && c.enableApplied_) {
        c.startQueued_ = true;
        pendingFirstFrame_.push_back(Ref<Component>(&c));
    }
}

void Engine::AddRunning(Component& c) {
    if (!c.ReceivesFrameHooks() || c.slot_ >= 0)
        return;
    // The size before the push is the new index: with three entries the component gets slot 3.
    c.slot_ = static_cast<int>(running_.size());
    running_.push_back(&c);
}

// Does nothing unless OnEnable is in effect, so the deactivate, destroy and SetEnabled paths can
// each call it without pairing hooks wrongly.
void Engine::DisableComponent(Component& c) {
    if (!c.enableApplied_)
        return;
    c.enableApplied_ = false;
    if (c.slot_ >= 0) {
        // Nulled, not erased: erasing would shift the slots of later components and upset a
        // ForRunningComponents loop in progress. CollectGarbage closes the gap.
        running_[static_cast<size_t>(c.slot_)] = nullptr;
        c.slot_ = -1;
    }
    c.OnDisable();
}

void Engine::Destroy(Object* object) {
    if (!object || !object->IsAlive())
        return;
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroying_)
            return;
    }
    // The same object may be queued twice; the second entry finds it no longer alive, and its
    // memory lasts until the queue has been emptied.
    destroyQueue_.push_back(object);
}

void Engine::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive())
        return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        DestroyObjectNow(*o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        // An object needs its transform for as long as it exists, since the code here calls
        // transform() on it without a test.
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroy: a transform cannot be destroyed; destroy its object instead");
            return;
        }
        DestroyComponentNow(*c);
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (!c.IsAlive() || c.destroying_)
        return;
    // Set first, so a disable or destroy hook that destroys the same component again returns at
    // the guard above.
    c.destroying_ = true;
    DisableComponent(c);
    StopRoutines(c);
    // A component whose object was never active had no OnCreate and so gets no OnDestroy.
    if (c.created_)
        c.OnDestroy();
    c.MarkDestroyed();
    haveGarbage_ = true;
    ++objectsVersion_;
}

void Engine::DestroyObjectNow(SceneObject& root) {
    if (!root.IsAlive() || root.destroying_)
        return;
    bool wasActive = root.activeInHierarchy();
    std::vector<SceneObject*> subtree;
    ForSubtree(root, [&](SceneObject& o) {
        // Objects already being destroyed by an outer call are left to that call, so their hooks
        // do not run twice.
        if (!o.destroying_)
            subtree.push_back(&o);
    });
    // Disable the whole tree first, then destroy it, so no hook of the tree sees a
    // half-destroyed sibling as still running.
    if (wasActive)
        for (SceneObject* o : subtree)
            for (auto& c : o->components_)
                DisableComponent(*c);
    for (SceneObject* o : subtree) {
        o->destroying_ = true;
        StopRoutinesOf(*o);
    }
    for (SceneObject* o : subtree) {
        // Index loop, because a destroy hook may add components and reallocate the list.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.IsAlive() || c.destroying_)
                continue;
            c.destroying_ = true;
            if (c.created_)
                c.OnDestroy();
        }
    }
    // Marked dead after all destroy hooks, so during those hooks the objects of the tree still
    // count as alive to each other.
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_)
            c->MarkDestroyed();
        o->MarkDestroyed();
    }
    // Just the root is cut loose, from a parent that survives; links inside the tree go with it.
    if (Transform* p = root.transform().parent()) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform()),
                       siblings.end());
        root.transform().parent_ = nullptr;
        root.transform().Invalidate();
    }
    haveGarbage_ = true;
    ++objectsVersion_;
}

std::vector<SceneObject*> Engine::AllObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->IsAlive() && !o->held_)
            out.push_back(o.get());
    return out;
}

SceneObject* Engine::Find(const std::string& name) const {
    // With duplicate names the object created first wins, and inactive objects are not found.
    for (auto& o : objects_)
        if (o->IsAlive() && !o->held_ && o->activeInHierarchy() && o->name() == name)
            return o.get();
    return nullptr;
}

// ---- scenes --------------------------------------------------------------------------------

void Engine::SetBuildList(std::vector<std::string> scenePaths) {
    buildList_ = std::move(scenePaths);
}

bool Engine::LoadBuildList(std::string& error) {
    auto path = App::AssetsPath() / "build.json";
    auto json = ReadJsonFile(path, error);
    if (!json)
        return false;
    if (!json->is_object() || !json->contains("scenes") || !(*json)["scenes"].is_array()) {
        error = path.string() + ": field 'scenes': expected an array of scene paths";
        return false;
    }
    std::vector<std::string> list;
    for (auto& s : (*json)["scenes"]) {
        if (!s.is_string()) {
            error = path.string() + ": field 'scenes': every entry must be a string";
            return false;
        }
        list.push_back(s.get<std::string>());
    }
    // Replaced once every entry has passed, so a malformed file leaves the previous list in place.
    buildList_ = std::move(list);
    return true;
}

int Engine::BuildIndexOf(const std::string& nameOrPath) const {
    // Accepts a path or a scene name: with "scenes/Boot.scene.json" and
    // "scenes/Level_3.scene.json" listed, "Level_3" gives 1. The first match wins.
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == nameOrPath || SceneNameOf(buildList_[i]) == nameOrPath)
            return static_cast<int>(i);
    return -1;
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("SceneManager: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    // One slot, where -1 means no switch: a later call in the same frame replaces an earlier one.
    pendingScene_ = buildIndex;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("SceneManager: no scene at build index " + std::to_string(buildIndex));
        // Reported as done, so a caller waiting on isDone does not wait forever.
        op->done_ = true;
        return op;
    }
    asyncLoads_.push_back(op);
    asyncTargets_.push_back(buildIndex);
    return op;
}

bool Engine::LoadSceneNow(int buildIndex, std::string& error) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        error = "no scene at build index " + std::to_string(buildIndex);
        return false;
    }
    SwitchScene(buildIndex);
    return true;
}

bool Engine::LoadSceneFileNow(const std::string& path, std::string& error) {
    // Collected before destroying, because hooks may add to objects_. Kept roots carry
    // kPersistentScene and do not match the active handle; handle 0 means no scene was loaded yet,
    // so objects made before then stay.
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (o->IsAlive() && !o->transform().parent() && o->sceneHandle_ == active_.handle &&
            active_.handle != 0 && !persistentScenes_.count(active_.handle))
            roots.push_back(o.get());
    for (SceneObject* r : roots)
        DestroyObjectNow(*r);
    return LoadSceneFile(path, BuildIndexOf(path), error);
}

void Engine::SwitchScene(int buildIndex) {
    std::string error;
    if (!LoadSceneFileNow(buildList_[static_cast<size_t>(buildIndex)], error)) {
        Log::Error(error);
        // Keeps the first failure; later ones are just logged.
        if (sceneSwitchError_.empty())
            sceneSwitchError_ = error;
    }
}

bool Engine::LoadSceneFile(const std::string& path, int buildIndex, std::string& error) {
    // Set before loading, so objects created by the hooks below already belong to the new scene.
    // It also stays set when loading fails.
    active_ = SceneInfo{SceneNameOf(path), path, buildIndex, nextSceneHandle_++};
    std::vector<SceneObject*> roots;
    bool ok = true;
    if (!sceneLoader_) {
        error = path + ": no scene loader is installed";
        ok = false;
    } else {
        ok = sceneLoader_(*this, path, active_.handle, roots, error);
    }
    if (!ok) {
        // A bad file leaves an empty scene; nothing half-loaded goes live.
        for (SceneObject* r : roots)
            DestroyObjectNow(*r);
        return false;
    }
    // Roots are still held here, so hooks can fill in fields before any OnCreate reads them.
    for (auto& hook : sceneHooks_)
        hook(*this, active_, roots);
    Trace::Emit("scene_loaded", {{"scene", active_.name}, {"buildIndex", active_.buildIndex}});
    MakeLive(roots);
    return true;
}

void Engine::KeepSceneAcrossLoads(int handle) {
    persistentScenes_.insert(handle);
}

bool Engine::IsKeptAcrossLoads(const SceneObject& object) const {
    int handle = object.sceneHandle();
    return handle == kPersistentScene || persistentScenes_.count(handle) > 0;
}

void Engine::KeepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object.transform().root()->sceneObject();
    if (root != &object)
        Log::Warning("KeepAcrossLoads only works for root objects; keeping the root '" +
                     root->name() + "'");
    // Scene handles count up from 1, so this value is never the active handle. Unloading looks at
    // roots, so the children are kept along with it.
    root->sceneHandle_ = kPersistentScene;
}

// ---- routines ------------------------------------------------------------------------------

void Engine::StartRoutine(Component& owner, Routine routine) {
    // The coroutine frame is owned here from now on; each path below either destroys it or stores
    // it in routines_.
    Routine::Handle h = routine.Release();
    if (!h)
        return;
    if (!owner.IsAlive() || !owner.owner_->activeInHierarchy()) {
        Log::Error("Routine '" + owner.TypeName() + "' couldn't be started because the object '" +
                   owner.name() + "' is inactive");
        h.destroy();
        return;
    }
    // Saved and restored because a routine may start another one from its own body. The first
    // stretch runs at once, before StartRoutine returns.
    Routine::Handle outer = runningRoutine_;
    runningRoutine_ = h;
    h.resume();
    runningRoutine_ = outer;
    if (h.done()) {
        h.destroy();
        return;
    }
    routines_.push_back({h, &owner, Ref<Component>(&owner)});
    // That first stretch may have destroyed the owner or deactivated its object, after the stop
    // calls had run and before this entry existed to be marked.
    if (!owner.IsAlive() || !owner.owner_->activeInHierarchy())
        routines_.back().stopped = true;
}

void Engine::StopRoutines(const Component& owner) {
    // Compares addresses without reading the owner, and only marks, because the routine being
    // stopped may be the one now running.
    for (auto& r : routines_)
        if (r.owner == &owner)
            r.stopped = true;
}

void Engine::StopRoutinesOf(SceneObject& object) {
    // A stopped routine's owner may be gone already (its memory freed at the end of a frame):
    // read only running ones, and only through their Ref.
    for (auto& r : routines_)
        if (!r.stopped && r.ownerRef && r.owner->owner_ == &object)
            r.stopped = true;
}

void Engine::ResumeRoutines(bool fixedStep) {
    // Fixed up front: routines started during this pass are appended behind n and wait for the
    // next one.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy, since a resumed routine may start another and reallocate routines_; changes
        // therefore go through routines_[i].
        RoutineEntry e = routines_[i];
        if (!e.handle || e.stopped)
            continue;
        if (!e.ownerRef || !e.owner->owner_->activeInHierarchy()) {
            routines_[i].stopped = true;
            continue;
        }
        auto& p = e.handle.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::NextFixedStep:
                ready = fixedStep;
                break;
            case WaitKind::ScaledSeconds:
                ready = !fixedStep && Time::time() >= p.until;
                break;
            case WaitKind::RealSeconds:
                ready = !fixedStep && Time::unscaledTime() >= p.until;
                break;
            case WaitKind::NextFrame:
                // With p.frame at 10 the routine is ready once frameCount reads 11, not again
                // within frame 10.
                ready = !fixedStep && Time::frameCount() > p.frame;
                break;
            case WaitKind::Until:
                // An empty condition counts as met.
                ready = !fixedStep && (!p.condition || p.condition());
                break;
            case WaitKind::None:
                ready = !fixedStep;
                break;
        }
        if (!ready)
            continue;
        // Cleared before resuming, so the old wait cannot outlast the one the routine sets next.
        p.wait = WaitKind::None;
        runningRoutine_ = e.handle;
        e.handle.resume();
        runningRoutine_ = {};
        if (e.handle.done())
            routines_[i].stopped = true;
    }
    // Drop finished and stopped routines; none of them is running now.
    auto dead = [](const RoutineEntry& r) { return r.stopped; };
    for (auto& r : routines_)
        if (r.stopped && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), dead), routines_.end());
}

// ---- frame ---------------------------------------------------------------------------------

void Engine::RunPendingFirstFrames() {
    // Index loop: a first-frame hook may enable further components, which run here too.
    for (size_t i = 0; i < pendingFirstFrame_.size(); ++i) {
        Component* c = pendingFirstFrame_[i].get();
        if (!c)
            continue;
        // Cleared before the tests: a component disabled ahead of its first frame is skipped here,
        // and can then be queued again when it is re-enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->enableApplied_)
            continue;
        c->started_ = true;
        c->OnFirstFrame();
        // If OnFirstFrame disabled and re-enabled the component, EnableComponent has already given
        // it a slot.
        if (c->IsAlive() && c->enableApplied_ && c->slot_ < 0)
            AddRunning(*c);
    }
    pendingFirstFrame_.clear();
}

void Engine::EndOfFrame() {
    // Index loop, so objects that destroy hooks queue meanwhile are destroyed in this same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        DestroyImmediate(destroyQueue_[i]);
    destroyQueue_.clear();

    // Asynchronous loads report progress for a frame, then switch at the end of the next.
    for (size_t i = 0; i < asyncLoads_.size(); ++i) {
        auto& op = asyncLoads_[i];
        // framesLeft starts at 2: the first end of frame leaves 1 and reports 0.5, the second
        // leaves 0 and requests the switch. If several loads finish together, the last one sets
        // the scene.
        if (--op->framesLeft > 0) {
            op->progress_ = 0.5f;
            continue;
        }
        pendingScene_ = asyncTargets_[i];
        op->progress_ = 1.0f;
        op->done_ = true;
    }
    // Backwards, so an erase does not shift entries still to be visited. Both vectors lose the
    // same index and stay paired.
    for (size_t i = asyncLoads_.size(); i-- > 0;)
        if (asyncLoads_[i]->done_) {
            asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
            asyncTargets_.erase(asyncTargets_.begin() + static_cast<long>(i));
        }

    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before switching, so a LoadScene call from a hook of the new scene survives
        // until the next end of frame.
        pendingScene_ = -1;
        SwitchScene(index);
    }
    CollectGarbage();
}

void Engine::CollectGarbage() {
    // Compact the running list and renumber the slots.
    size_t w = 0;
    // Keeps the order: [A, null, B] becomes [A, B], and B's slot goes from 2 to 1. This runs even
    // without garbage, because disabling alone leaves gaps.
    for (size_t r = 0; r < running_.size(); ++r)
        if (running_[r]) {
            running_[w] = running_[r];
            running_[w]->slot_ = static_cast<int>(w);
            ++w;
        }
    running_.resize(w);
    if (!haveGarbage_)
        return;
    haveGarbage_ = false;
    for (auto& o : objects_) {
        // Dead objects are freed whole below, together with their components.
        if (!o->IsAlive())
            continue;
        auto& comps = o->components_;
        comps.erase(
            std::remove_if(comps.begin(), comps.end(),
                           [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); }),
            comps.end());
    }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); }),
        objects_.end());
}

}  // namespace platform
