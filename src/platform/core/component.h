// A component: behaviour attached to a scene object. The engine calls its life-cycle hooks in
// the frame order written down in platform/frame.cpp (Engine::Frame). Hooks are no-ops by default.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class SceneObject;
class Transform;
class Collider;
class Engine;
class Injector;
struct Collision;
class Routine;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    /// The authored enabled flag. Turning it off calls on-disable (when it was in effect) and
    /// stops the frame and physics-step hooks; turning it on calls on-enable at once.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// The registered type name ("PlayerMovement"), or the C++ type name when unregistered.
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// Starts a delayed routine owned by this component: it stops when the component is
    /// destroyed or its object deactivated.
    void StartRoutine(Routine routine);
    /// Stops every routine this component started.
    void StopAllRoutines();

    // ---- life-cycle hooks -------------------------------------------------------------
    /// Once, when the object is first active (before on-enable).
    virtual void OnCreate() {}
    /// Each time the component becomes enabled on an active object.
    virtual void OnEnable() {}
    /// Once, before the component's first frame step (and its first physics step).
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateFrame() {}
    virtual void OnDisable() {}
    /// Once, when destroyed, if on-create ran. No hook runs after it.
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    /// Editor runs only: once per frame, to add debug drawing (see Gizmos).
    virtual void OnDrawGizmos() {}
    /// Lists the fields the dependency-injection container fills (see Injector).
    virtual void InjectFields(Injector&) {}
    /// False for data-only components (transforms, colliders) that never need frame hooks;
    /// keeps them out of the per-frame dispatch.
    virtual bool ReceivesFrameHooks() const { return true; }
    /// True for kinds an object carries at most once (a rigid body, a character capsule, a
    /// rect transform...): the engine reaches them by type, so a second one is a load error.
    virtual bool OncePerObject() const { return false; }

  private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;        // on-create ran
    bool enableApplied_ = false;  // on-enable ran and on-disable has not
    bool started_ = false;        // on-first-frame ran
    bool startQueued_ = false;
    bool destroying_ = false;
    int slot_ = -1;  // index in the engine's list of running components
};

}  // namespace platform
