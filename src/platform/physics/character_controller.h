// The character capsule: moved by displacements, it slides along what it hits instead of
// being pushed by the simulation. Its capsule is upright, `height` tall including the caps,
// centred at `center`. Switching the component off switches its collider off.
#pragma once

#include <cstdint>

#include "platform/physics/collider.h"

namespace platform {

/// Sides touched during the last Move.
enum CollisionFlags : uint32_t {
    CollidedNone = 0,
    CollidedSides = 1,
    CollidedAbove = 2,
    CollidedBelow = 4
};

class CharacterController : public Collider {
  public:
    bool OncePerObject() const override { return true; }
    CharacterController();

    float radius() const { return radius_; }
    float height() const { return height_; }
    void SetRadius(float r) {
        radius_ = r;
        MarkChanged();
    }
    void SetHeight(float h) {
        height_ = h;
        MarkChanged();
    }
    /// Gap kept between the capsule and what it touches (world units, typical 0.08).
    float skinWidth = 0.08f;
    /// Surfaces steeper than this many degrees count as walls.
    float slopeLimit = 45;

    /// Moves by `motion` (world units), sliding along surfaces; does nothing while the
    /// collider is off. Returns the sides touched.
    uint32_t Move(Vec3 motion);
    /// The last Move ended touching ground below.
    bool isGrounded() const { return grounded_; }
    /// Displacement of the last Move divided by the frame time.
    Vec3 velocity() const { return velocity_; }

    template <class V>
    void Reflect(V& v) {
        v("center", center_);
        v("radius", radius_);
        v("height", height_);
        v("skinWidth", skinWidth);
        v("slopeLimit", slopeLimit);
    }

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    Vec3 ClosestLocal(Vec3 local, Vec3 scale) const override;
    Vec3 LocalExtents(Vec3 scale) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool grounded_ = false;
    Vec3 velocity_{};
};

}  // namespace platform
