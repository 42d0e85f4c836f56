// Moves its object along a Spline at a steady speed while its follow switch is on: a platform
// that rides a track once grabbed, a prop on a loop.
//
// It moves in the physics step by default: the things riding it (a kinematic anchor with the
// hamster's hand jointed to it) are simulated there, so moving at the same fixed steps keeps
// their motion smooth and their velocities right. Objects that only need to look right can
// move every frame instead.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/spline/spline.h"

namespace platform {

enum class SplineEndBehaviour : int {
    /// Stops at the end (or at the start, moving backward).
    Clamp = 0,
    /// Starts again from the other end (a closed spline simply goes round).
    Wrap = 1,
    /// Turns back at each end.
    PingPong = 2,
};

enum class SplineFollowerUpdate : int { PhysicsStep = 0, Frame = 1 };

class SplineFollower : public Component {
  public:
    // ---- authored --------------------------------------------------------------------
    Ref<Spline> spline;
    /// The follow switch: the object moves only while it is on.
    bool follow = true;
    /// World units per second along the spline; negative runs backward.
    float speed = 1;
    /// Where along the spline the object starts, in world units from its start.
    float startDistance = 0;
    SplineEndBehaviour endBehaviour = SplineEndBehaviour::Clamp;
    /// Turns the object so its forward (+z) runs along the spline, its up toward `up`.
    bool orient = true;
    Vec3 up{0, 1, 0};
    SplineFollowerUpdate updateIn = SplineFollowerUpdate::PhysicsStep;

    template <class V>
    void Reflect(V& v) {
        v("spline", spline);
        v("follow", follow);
        v("speed", speed);
        v("startDistance", startDistance);
        v("endBehaviour", endBehaviour);
        v("orient", orient);
        v("up", up);
        v("updateIn", updateIn);
    }

    /// World units along the spline of the object's current place.
    float distance() const { return distance_; }
    /// Puts the object at `d` along the spline at once (whether following or not).
    void SetDistance(float d);
    /// +1 or -1: the ping-pong direction of travel (times the sign of `speed`).
    int direction() const { return direction_; }
    /// True once a clamped follower has stopped at an end.
    bool atEnd() const { return atEnd_; }

    /// Advances by `dt` seconds if following and places the object. Called from the hook
    /// chosen by `updateIn`; tests may call it directly.
    void Advance(float dt);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

  private:
    void Place();
    float distance_ = 0;
    int direction_ = 1;
    bool atEnd_ = false;
    bool placed_ = false;
};

}  // namespace platform
