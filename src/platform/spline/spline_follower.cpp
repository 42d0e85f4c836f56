/*
 * Keeps a distance along a spline and puts the object at the matching point. The frame and physics
 * hooks both lead to Advance, and updateIn lets just one of them through. Advance steps distance_,
 * applies the end behaviour and calls Place, which writes the transform.
 */
#include "platform/spline/spline_follower.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform {

void SplineFollower::SetDistance(float d) {
    distance_ = std::isfinite(d) ? d : 0;
    atEnd_ = false;
    Place();
}

void SplineFollower::OnFirstFrame() {
    if (!placed_)
        SetDistance(startDistance);
}

void SplineFollower::OnFrame() {
    if (updateIn == SplineFollowerUpdate::Frame)
        Advance(Time::deltaTime());
}

void SplineFollower::OnPhysicsStep() {
    if (updateIn == SplineFollowerUpdate::PhysicsStep)
        Advance(Time::fixedDeltaTime());
}

void SplineFollower::Advance(float dt) {
    Spline* s = spline.get();
    if (!s)
        return;
    // Comes before the follow test so that a switched-off follower still takes its starting place.
    if (!placed_)
        SetDistance(startDistance);
    if (!follow || !(dt > 0))
        return;
    float length = s->length();
    if (length <= 0) {
        Place();
        return;
    }
    float d = distance_ + speed * static_cast<float>(direction_) * dt;
    switch (endBehaviour) {
        case SplineEndBehaviour::Clamp:
            atEnd_ = d <= 0 || d >= length;
            d = std::clamp(d, 0.0f, length);
            break;
        case SplineEndBehaviour::Wrap:
            d = std::fmod(d, length);
            if (d < 0)
                d += length;
            break;
        case SplineEndBehaviour::PingPong:
            // Reflect off each end, as often as a long step needs.
            for (int guard = 0; (d < 0 || d > length) && guard < 64; ++guard) {
                // On a length of 10, d = 23 becomes -3 and then 3; two turns leave the direction
                // as it was.
                d = d < 0 ? -d : 2 * length - d;
                direction_ = -direction_;
            }
            // Catches what is left if 64 reflections were not enough.
            d = std::clamp(d, 0.0f, length);
            break;
    }
    distance_ = d;
    Place();
}

void SplineFollower::Place() {
    Spline* s = spline.get();
    if (!s)
        return;
    // Set only once there is a spline, so a reference filled in later still leads to a start at
    // startDistance.
    placed_ = true;
    Transform& t = transform();
    Vec3 p = s->PositionAtDistance(distance_);
    if (orient)
        t.SetPositionAndRotation(p, Quat::LookRotation(s->TangentAtDistance(distance_), up));
    else
        t.SetPosition(p);
}

}  // namespace platform
