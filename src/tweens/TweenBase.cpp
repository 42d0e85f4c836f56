#include "tweens/TweenBase.h"

#include "platform/core/object.h"

bool TweenBase::MayExecute() const {
    // Rewound, paused, killed and finished tweens do not count as playing.
    return canBeInterrupted || !curTween.IsPlaying();
}

void TweenBase::Execute(bool /*straight*/) {
    if (!MayExecute())
        return;
    Stop();
    SetIsCompleted(false);
    onStart.Invoke();
}

platform::Tween& TweenBase::Shape(platform::Tween& tween) const {
    return tween.SetEase(easeType)
        .SetLoops(loopCount, loopType)
        .SetIgnoreTimeScale(ignoreTimeScale);
}

void TweenBase::Adopt(platform::Tween tween) {
    // The replaced tween was rewound by the preamble and nothing refers to it any more; it
    // would otherwise sit paused in the library until its target dies.
    if (curTween && !(curTween == tween))
        curTween.Kill();
    platform::Ref<TweenBase> self(this);
    Shape(tween).OnComplete([self] {
        if (TweenBase* t = self.get())
            t->OnCompleted();
    });
    curTween = tween;
}

void TweenBase::Stop() {
    if (curTween)
        curTween.Rewind();
}

void TweenBase::Kill() {
    if (curTween)
        curTween.Kill();
}

void TweenBase::Pause() {
    if (curTween)
        curTween.Pause();
}

void TweenBase::OnCompleted() {
    curTween = {};
    SetIsCompleted(true);
    onComplete.Invoke();
}

void TweenBase::OnEnable() {
    if (executeOnEnable)
        Execute(true);
}
