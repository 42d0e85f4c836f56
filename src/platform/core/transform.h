// Position, rotation and scale of a scene object, with parent and children. Every scene object
// has exactly one, created with it. World values are cached per transform and recomputed from
// the parent's on first use after a change to it or to an ancestor.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace platform {

class Transform : public Component {
  public:
    bool ReceivesFrameHooks() const override { return false; }
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    /// World scale, ignoring rotation skew (product of the chain's local scales).
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, else the local values are.
    /// A null parent moves the object to the scene root. Refuses to make a cycle.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    /// Direct or deeper child by name ("a/b" walks a path).
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    /// Bumped on every change of this transform or an ancestor; cheap change detection for
    /// physics and rendering.
    uint64_t version() const { return World().version; }

    /// Hears that the world pose of a transform changed (it or an ancestor was moved, turned,
    /// scaled or re-parented). Told once after each read of the pose: until the pose or the
    /// version is read again, further changes say nothing new.
    class Observer {
      public:
        virtual void OnTransformChanged() = 0;

      protected:
        ~Observer() = default;
    };
    /// The pose counts as read from here on.
    void AddObserver(Observer& o);
    void RemoveObserver(Observer& o);

  private:
    friend class SceneObject;
    friend class Engine;
    // World pose, valid while `stale_` is false; the position only while `positionStale_` is
    // false too (it walks the chain, so it waits until someone asks).
    struct WorldCache {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        uint64_t version = 0;
    };
    const WorldCache& World() const {
        if (stale_)
            Refresh();
        return world_;
    }
    void Refresh() const;
    /// Marks this transform and its subtree for recomputation. A stale transform's subtree is
    /// always stale already, so the walk stops there.
    void Invalidate();
    void Changed();
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t localVersion_ = 0;
    std::vector<Observer*> observers_;
    mutable WorldCache world_;
    mutable bool stale_ = true;
    mutable bool positionStale_ = true;
};

}  // namespace platform
