/*
 * Fly stores the callback and starts the tweens; the move's completion then leads to OnArrived,
 * which runs the callback and gives the object back.
 */
#include "economy/CurrencyFlight.h"

#include "platform/core/scene_object.h"
#include "pool/ObjectPool/PoolInformation.h"

void CurrencyFlight::OnCreate() {
    if (auto* m = move.get())
        m->onComplete.AddListener(this, [this] { OnArrived(); });
}

void CurrencyFlight::OnDestroy() {
    if (auto* m = move.get())
        m->onComplete.RemoveListener(this);
}

void CurrencyFlight::Fly(platform::Vec2 from, platform::Vec2 to, std::function<void()> done) {
    MoveAnchoredTween* m = move.get();
    auto* canvas = GetComponent<platform::Canvas>();
    // Without a move or a canvas the trip is skipped, but the caller still gets its callback.
    if (!m || !canvas) {
        if (done)
            done();
        OnArrived();
        return;
    }
    arrived = std::move(done);
    m->SetPositions(canvas->ScreenToCanvas(from), canvas->ScreenToCanvas(to));
    m->Execute(true);
    for (auto& t : extraTweens)
        if (auto* tween = t.get())
            tween->Execute(true);
}

void CurrencyFlight::OnArrived() {
    // Emptied before the call, so a second completion finds nothing to run.
    if (auto done = std::move(arrived)) {
        arrived = nullptr;
        done();
    }
    if (auto* info = GetComponent<Brimwell::ObjectPool::PoolInformation>())
        info->ReturnToPool();
    else
        sceneObject().SetActive(false);
}
