// Dependency injection: containers of single-instance bindings by type, installers that
// declare them, and injected fields filled before a new object's on-create hook. The
// program-wide container is built from the boot scene (build index 0) and outlives scene
// loads; every later scene gets its own container whose parent is the program-wide one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "platform/assets/prefab.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {

class DiContainer;

/// Passed to Component::InjectFields; each call fills one field from the container.
class Injector {
  public:
    explicit Injector(DiContainer& container) : container_(container) {}
    /// Fills `field` with the bound instance of T (searching parent containers). A missing
    /// binding leaves the field null and logs an error.
    template <class T>
    void operator()(Ref<T>& field);
    /// The container itself.
    void operator()(DiContainer*& field) { field = &container_; }
    DiContainer& container() { return container_; }

  private:
    DiContainer& container_;
};

template <class T>
class BindingBuilder;

class DiContainer {
  public:
    explicit DiContainer(DiContainer* parent = nullptr, std::string name = "container")
        : parent_(parent), name_(std::move(name)) {}
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    /// Starts a binding of T: Bind<T>().FromInstance(x).AsSingle().NonLazy().
    template <class T>
    BindingBuilder<T> Bind();
    /// Shorthand for a single, non-lazy binding of T to `instance`.
    template <class T>
    void BindInstance(T* instance);

    /// The instance bound to T here or in a parent container; null when none.
    template <class T>
    T* TryResolve() const {
        for (const DiContainer* c = this; c; c = c->parent_) {
            auto it = c->bindings_.find(std::type_index(typeid(T)));
            if (it != c->bindings_.end())
                return static_cast<T*>(it->second.get());
        }
        return nullptr;
    }
    /// As TryResolve, logging an error when nothing is bound.
    template <class T>
    T* Resolve() const {
        T* t = TryResolve<T>();
        if (!t)
            Log::Error("DI: nothing is bound to " + std::string(typeid(T).name()) + " in " + name_);
        return t;
    }

    /// Fills the injected fields of one component.
    void Inject(Component& component);
    /// Fills the injected fields of every component of an object tree.
    void InjectTree(SceneObject& root);
    /// Instantiates a template with its injected fields filled before its on-create runs.
    SceneObject* InstantiatePrefab(const PrefabRef& prefab, Transform* parent = nullptr);
    template <class T>
    T* InstantiatePrefabForComponent(const PrefabRef& prefab, Transform* parent = nullptr) {
        SceneObject* o = InstantiatePrefab(prefab, parent);
        return o ? o->GetComponent<T>() : nullptr;
    }

    DiContainer* parent() const { return parent_; }
    const std::string& name() const { return name_; }

  private:
    template <class T>
    friend class BindingBuilder;
    /// Bound instances are components (held weakly) or other objects held by pointer.
    struct Bound {
        void* raw = nullptr;
        Ref<Object> object;  // set for engine objects: reads null once destroyed
        bool isObject = false;
        void* get() const { return isObject ? (object ? raw : nullptr) : raw; }
    };
    template <class T>
    void Store(T* instance) {
        Bound b;
        b.raw = instance;
        if constexpr (std::is_base_of_v<Object, T>) {
            b.isObject = true;
            b.object = Ref<Object>(static_cast<Object*>(instance));
        }
        bindings_[std::type_index(typeid(T))] = b;
    }
    DiContainer* parent_;
    std::string name_;
    std::map<std::type_index, Bound> bindings_;
};

/// Fluent binding, as installers write it. Only the single-instance form exists.
template <class T>
class BindingBuilder {
  public:
    explicit BindingBuilder(DiContainer& c) : container_(c) {}
    BindingBuilder& FromInstance(T* instance) {
        instance_ = instance;
        container_.Store(instance);
        return *this;
    }
    BindingBuilder& AsSingle() { return *this; }
    /// Made ready when the container is built (bindings are to existing instances here).
    BindingBuilder& NonLazy() { return *this; }

  private:
    DiContainer& container_;
    T* instance_ = nullptr;
};

template <class T>
BindingBuilder<T> DiContainer::Bind() {
    return BindingBuilder<T>(*this);
}
template <class T>
void DiContainer::BindInstance(T* instance) {
    Bind<T>().FromInstance(instance).AsSingle().NonLazy();
}

template <class T>
void Injector::operator()(Ref<T>& field) {
    field = Ref<T>(container_.Resolve<T>());
}

/// An installer component: declares bindings while its container is built.
class Installer : public Component {
  public:
    virtual void InstallBindings(DiContainer& container) = 0;
    bool ReceivesFrameHooks() const override { return false; }
};

/// The engine's containers: the program-wide one and the active scene's.
class DiSystem {
  public:
    /// The program-wide container (created empty if the boot scene made none).
    static DiContainer& ProjectContainer();
    /// The active scene's container; the program-wide one when the scene has none.
    static DiContainer& SceneContainer();
    /// Joins `engine`'s scene loads: a loaded scene's installers bind, then its objects are
    /// injected, before they go live.
    static void Install(Engine& engine);
};

}  // namespace platform
