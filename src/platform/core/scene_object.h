// A scene object: name, tag, layer, active flag, one Transform and the components it owns.
// Scene objects are owned by the engine; other code holds them through Ref<SceneObject>.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace platform {

class Engine;

class SceneObject : public Object {
  public:
    /// Use Engine::CreateObject / Instantiate; the engine owns every scene object.
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    /// Physics layer, 0..31.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const;
    /// Activating runs on-create (first time) and on-enable of the subtree at once;
    /// deactivating runs on-disable and stops the subtree's routines.
    void SetActive(bool active);

    /// Adds a component; on an active object its on-create and on-enable run at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive())
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive())
                out.push_back(t);
        return out;
    }
    /// This object first, then its parents, nearest first.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->sceneObject().GetComponent<T>())
                return c;
        return nullptr;
    }
    /// This object first, then its children depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (auto* c = GetComponent<T>())
            return c;
        for (Transform* child : transform_->children())
            if (auto* c = child->sceneObject().GetComponentInChildren<T>(includeInactive))
                return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Engine& engine() const { return *engine_; }
    /// Scene handle this object belongs to (root objects carry it; children inherit).
    int sceneHandle() const;

  private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend class SceneLoader;
    /// After a re-parent: runs activation or deactivation if the hierarchy state changed.
    void OnHierarchyActiveChanged(bool wasActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (auto* c : GetComponents<T>())
            out.push_back(c);
        for (Transform* child : transform_->children())
            child->sceneObject().CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool held_ = false;  // made by a loader, not live yet: no hooks run
    int sceneHandle_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace platform
