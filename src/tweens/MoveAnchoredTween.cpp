/*
 * Snaps the element to one point, then hands the base a tween toward the other; the base shapes it
 * and tracks its completion. The flag swaps the two points.
 */
#include "tweens/MoveAnchoredTween.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

platform::RectTransform* MoveAnchoredTween::rect() const {
    return sceneObject().GetComponent<platform::RectTransform>();
}

void MoveAnchoredTween::OnCreate() {
    if (overrideValueOnStart)
        ResetPosition(true);
}

void MoveAnchoredTween::ResetPosition(bool straight) {
    if (auto* r = rect())
        r->SetAnchoredPosition(straight ? startPosition : endPosition);
}

void MoveAnchoredTween::Execute(bool straight) {
    // The base repeats this test but cannot report a refusal, so without it here a refused call
    // would still snap and start a tween.
    if (!MayExecute())
        return;
    TweenBase::Execute(straight);
    platform::RectTransform* r = rect();
    // By now the preamble has raised onStart; no completion follows.
    if (!r) {
        platform::Log::Error("MoveAnchoredTween on '" + name() +
                             "': the object has no RectTransform, nothing to move");
        return;
    }
    if (overrideValueOnExecute)
        ResetPosition(straight);
    Adopt(platform::Tweens::AnchoredMove(*r, straight ? endPosition : startPosition, duration,
                                         false));
}
