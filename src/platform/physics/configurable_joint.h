// A joint between the rigid body on its own object and a connected body (or the world when
// none): each linear and angular axis is locked, limited or free. Adding the joint adds the
// rigid body it needs when its object has none.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vec.h"

class btTypedConstraint;

namespace platform {

class PhysicsWorld;
class Rigidbody;

enum class JointMotion { Locked = 0, Limited = 1, Free = 2 };

class ConfigurableJoint : public Component {
  public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;
    bool ReceivesFrameHooks() const override { return false; }

    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;
    /// Distance allowed on limited linear axes (world units).
    float linearLimit = 0;
    /// Limits of limited angular axes, degrees (x has a low and a high limit).
    float lowAngularXLimit = -45;
    float highAngularXLimit = 45;
    float angularYLimit = 45;
    float angularZLimit = 45;
    /// Anchor in this object's local space, and the joint's primary and secondary axes.
    Vec3 anchor{};
    Vec3 axis{1, 0, 0};
    Vec3 secondaryAxis{0, 1, 0};
    /// Whether the two jointed bodies still collide with each other.
    bool enableCollision = false;

    Rigidbody* connectedBody() const { return connected_.get(); }
    /// Connects the other end; the connected anchor is the point of that body that lies on
    /// this joint's anchor now (so nothing jumps). Null joins this body to the world.
    void SetConnectedBody(Rigidbody* body);
    /// Locks x, y and z linear motion together (the common "pin" set-up).
    void LockLinearMotion();
    /// Applies changed fields (motions, limits) to the simulation at the next step.
    void MarkChanged();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V>
    void Reflect(V& v) {
        v("xMotion", xMotion);
        v("yMotion", yMotion);
        v("zMotion", zMotion);
        v("angularXMotion", angularXMotion);
        v("angularYMotion", angularYMotion);
        v("angularZMotion", angularZMotion);
        v("linearLimit", linearLimit);
        v("lowAngularXLimit", lowAngularXLimit);
        v("highAngularXLimit", highAngularXLimit);
        v("angularYLimit", angularYLimit);
        v("angularZLimit", angularZLimit);
        v("anchor", anchor);
        v("axis", axis);
        v("secondaryAxis", secondaryAxis);
        v("enableCollision", enableCollision);
        v("connectedBody", connected_);
    }

  private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    Ref<Rigidbody> connected_;
    Rigidbody* ownBody_ = nullptr;
    Rigidbody* builtConnected_ = nullptr;
    std::unique_ptr<btTypedConstraint> constraint_;
    bool registered_ = false;
    bool connectedAnchorValid_ = false;
    Vec3 connectedAnchor_{};         // in the connected body's frame
    Quat connectedFrameRotation_{};  // this body's frame in the connected body's frame
};

}  // namespace platform
