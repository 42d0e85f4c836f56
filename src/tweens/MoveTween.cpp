/*
 * Runs the base preamble, an optional snap and a move tween in that order, with snap and tween
 * both in the space that useLocalSpace selects.
 */
#include "tweens/MoveTween.h"

#include "platform/core/transform.h"

void MoveTween::OnCreate() {
    if (overrideValueOnStart)
        ResetPosition(true);
}

void MoveTween::ResetPosition(bool straight) {
    platform::Vec3 p = straight ? startPosition : endPosition;
    if (useLocalSpace)
        transform().SetLocalPosition(p);
    else
        transform().SetPosition(p);
}

void MoveTween::Execute(bool straight) {
    if (!MayExecute())
        return;
    // Must precede the snap: it rewinds the interrupted tween, which would otherwise overwrite the
    // position just set.
    TweenBase::Execute(straight);
    if (overrideValueOnExecute)
        ResetPosition(straight);
    platform::Vec3 to = straight ? endPosition : startPosition;
    Adopt(useLocalSpace ? platform::Tweens::LocalMove(transform(), to, duration, false)
                        : platform::Tweens::Move(transform(), to, duration, false));
}
