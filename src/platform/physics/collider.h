// Colliders: the shapes of the physics world. A collider belongs to the rigid body on its own
// object or its nearest parent; without one it is static. A trigger collider reports overlaps
// (OnTriggerEnter/Exit) and never pushes anything.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/math/vec.h"
#include "platform/physics/move_watch.h"

class btCollisionObject;
class btCollisionShape;

namespace platform {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;
    bool ReceivesFrameHooks() const override { return false; }

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Shape centre in the object's local space.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);

    /// The body this collider moves with (own object or nearest parent), or null.
    Rigidbody* attachedRigidbody() const;
    /// The point of this collider nearest to `point` (world space); `point` itself when it
    /// lies inside. Reads the collider's current transform.
    Vec3 ClosestPoint(Vec3 point) const;
    /// World-space bounds of the shape as placed by its transform.
    void GetWorldBounds(Vec3& min, Vec3& max) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V>
    void Reflect(V& v) {
        v("isTrigger", isTrigger_);
        v("center", center_);
    }

  protected:
    /// Shape in local space, without the centre offset, scaled by `scale`.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;
    /// Closest point in the collider's unscaled local frame (centre at the origin).
    virtual Vec3 ClosestLocal(Vec3 local, Vec3 scale) const = 0;
    virtual Vec3 LocalExtents(Vec3 scale) const = 0;
    /// Fields changed: the world rebuilds the shape before the next step or query.
    void MarkChanged();

    bool isTrigger_ = false;
    Vec3 center_{};

  private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;
    // Shared with every body whose shape holds it (Rigidbody::shapesInUse_), so that a
    // rebuild that makes a new one never frees one a body still steps with.
    std::shared_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object when static or a trigger
    Rigidbody* body_ = nullptr;                  // body whose shape holds this collider
    int childIndex_ = -1;                        // index in that body's compound shape
    bool inWorld_ = false;
    bool registered_ = false;
    Vec3 builtScale_{};
    uint64_t syncedVersion_ = 0;
    MoveWatch watch_;
};

class BoxCollider : public Collider {
  public:
    Vec3 size() const { return size_; }
    void SetSize(Vec3 s) {
        size_ = s;
        MarkChanged();
    }
    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("size", size_);
    }

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    Vec3 ClosestLocal(Vec3 local, Vec3 scale) const override;
    Vec3 LocalExtents(Vec3 scale) const override;

  private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        MarkChanged();
    }
    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("radius", radius_);
    }

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    Vec3 ClosestLocal(Vec3 local, Vec3 scale) const override;
    Vec3 LocalExtents(Vec3 scale) const override;

  private:
    float radius_ = 0.5f;
};

/// A capsule along one local axis (0 = x, 1 = y, 2 = z); `height` includes both caps.
class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetRadius(float r) {
        radius_ = r;
        MarkChanged();
    }
    void SetHeight(float h) {
        height_ = h;
        MarkChanged();
    }
    void SetDirection(int axis) {
        direction_ = axis < 0 || axis > 2 ? 1 : axis;
        MarkChanged();
    }
    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("radius", radius_);
        v("height", height_);
        v("direction", direction_);
    }

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    Vec3 ClosestLocal(Vec3 local, Vec3 scale) const override;
    Vec3 LocalExtents(Vec3 scale) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace platform
