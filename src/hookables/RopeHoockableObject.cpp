/*
 * Swings the rope from a routine that the first grab starts, writing a curve's angle to local x
 * each frame. The y and z angles are read once in FirstFrameSetup and written back unchanged, so
 * that setup must run before the swing.
 */
#include "hookables/RopeHoockableObject.h"

#include "platform/core/time.h"

void RopeHoockableObject::FirstFrameSetup() {
    BaseHoockableObject::FirstFrameSetup();
    platform::Vec3 e = transform().localEulerAngles();
    localRot = {moveToEndCurve.Evaluate(0), e.y, e.z};
    transform().SetLocalEulerAngles(localRot);
}

void RopeHoockableObject::Grab(const std::vector<platform::Transform*>& objs) {
    BaseHoockableObject::Grab(objs);
    if (!isStarted)
        StartRoutine(Swing());
    isStarted = true;
}

platform::Routine RopeHoockableObject::Swing() {
    float elapsed = 0;
    if (!enabled())
        co_return;
    co_await platform::NextFrame();
    while (true) {
        const platform::AnimationCurve& curve = moveToEnd ? moveToEndCurve : moveToStartCurve;
        localRot.x = curve.Evaluate(elapsed);
        transform().SetLocalEulerAngles(localRot);
        elapsed += platform::Time::deltaTime();
        // With `time` 2 and frames of 0.5 s, 2.0 is still evaluated; 2.5 switches curves and
        // restarts from 0.
        if (elapsed > time) {
            moveToEnd = !moveToEnd;
            elapsed = 0;
        }
        if (!enabled())
            co_return;
        co_await platform::NextFrame();
    }
}
