// Base of everything the engine owns (scene objects and components) and the weak handle
// `Ref<T>` through which all other code holds them: a Ref reads as null once its object is
// destroyed, so an authored reference to a destroyed object behaves as "missing".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Object {
  public:
    Object();
    /// With its instance id (a scene object takes it from its engine).
    explicit Object(int64_t instanceId);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// Unique within its engine and never reused there, counted from 1 in the order the
    /// engine's objects and components are made, so a run gives the same ids however many
    /// engines the process made before.
    int64_t GetInstanceID() const { return instanceId_; }
    /// False once the object has been destroyed (immediately, or at the end of its frame).
    bool IsAlive() const { return alive_ != nullptr; }

  protected:
    /// Called by the engine when the object is destroyed: every Ref to it reads null from now.
    void MarkDestroyed() { alive_.reset(); }

  private:
    template <class T>
    friend class Ref;
    friend class SceneObject;  // numbers the components it is given
    int64_t instanceId_;
    std::shared_ptr<char> alive_;
};

/// Weak, generation-checked handle to an engine object.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object)
            alive_ = static_cast<const Object*>(object)->alive_;
        if (object && !object->IsAlive())
            ptr_ = nullptr;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    /// The object, or null once it is destroyed.
    T* get() const { return alive_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> alive_;
};

}  // namespace platform
