/*
 * Snaps and tweens local euler angles between the two authored rotations, leaving easing, loops
 * and completion to the base.
 */
#include "tweens/RotationTween.h"

#include "platform/core/transform.h"

void RotationTween::OnCreate() {
    if (overrideValueOnStart)
        ResetRotation(true);
}

void RotationTween::ResetRotation(bool straight) {
    transform().SetLocalEulerAngles(straight ? startRotation : endRotation);
}

void RotationTween::Execute(bool straight) {
    if (!MayExecute())
        return;
    // Rewinds the interrupted tween first, so that the snap below has the last word on the
    // starting angle.
    TweenBase::Execute(straight);
    if (overrideValueOnExecute)
        ResetRotation(straight);
    Adopt(platform::Tweens::LocalRotate(transform(), straight ? endRotation : startRotation,
                                        duration, rotateMode));
}
