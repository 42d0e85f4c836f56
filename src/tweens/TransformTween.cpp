/*
 * Records the object's local values on creation, then tweens between them and those of `end`.
 * Local values are copied across as numbers, so the object lands on `end` in the world only when
 * both have equivalent parent frames.
 */
#include "tweens/TransformTween.h"

#include "platform/core/log.h"

void TransformTween::OnCreate() {
    // Recorded before any snap or tween can change them, as backward runs return to these values.
    startPos = transform().localPosition();
    startRotation = transform().localEulerAngles();
    startScale = transform().localScale();
    if (overrideValueOnStart)
        ResetTransform(true);
}

void TransformTween::ResetTransform(bool straight) {
    platform::Transform* e = end.get();
    // Only a backward snap reads `end`, so the straight one on creation works without it.
    if (!straight && !e)
        return;
    if (needMove)
        transform().SetLocalPosition(straight ? startPos : e->localPosition());
    if (needRotate)
        transform().SetLocalEulerAngles(straight ? startRotation : e->localEulerAngles());
    if (needScale)
        transform().SetLocalScale(straight ? startScale : e->localScale());
}

void TransformTween::Execute(bool straight) {
    if (!MayExecute())
        return;
    TweenBase::Execute(straight);
    // Its values are sampled at each execution; a tween already running does not follow later
    // movement of `end`.
    platform::Transform* e = end.get();
    if (!e) {
        platform::Log::Error("TransformTween on '" + name() +
                             "': 'end' is not set, nothing to play");
        return;
    }
    if (overrideValueOnExecute)
        ResetTransform(straight);
    // Only the move tween reports completion and is the current tween; the other two run
    // beside it.
    Adopt(platform::Tweens::LocalMove(transform(), straight ? e->localPosition() : startPos,
                                      duration, false));
    platform::Tween rotate =
        platform::Tweens::LocalRotate(transform(), straight ? e->localEulerAngles() : startRotation,
                                      duration, platform::RotateMode::FastBeyond360);
    // Shaped directly because Adopt would kill the move tween just stored as the current one and
    // put this in its place.
    Shape(rotate);
    platform::Tween scale =
        platform::Tweens::Scale(transform(), straight ? e->localScale() : startScale, duration);
    Shape(scale);
}
