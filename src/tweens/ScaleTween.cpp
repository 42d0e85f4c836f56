/*
 * Snaps the local scale to one authored value and tweens it to the other, swapping them for a
 * backward run.
 */
#include "tweens/ScaleTween.h"

#include "platform/core/transform.h"

void ScaleTween::OnCreate() {
    if (overrideValueOnStart)
        ResetScale(true);
}

void ScaleTween::ResetScale(bool straight) {
    transform().SetLocalScale(straight ? startScale : endScale);
}

void ScaleTween::Execute(bool straight) {
    if (!MayExecute())
        return;
    TweenBase::Execute(straight);
    // With the snap off, the scale starts from what the rewind left.
    if (overrideValueOnExecute)
        ResetScale(straight);
    Adopt(platform::Tweens::Scale(transform(), straight ? endScale : startScale, duration));
}
