/*
 * Enabling the object restarts its particles and a timed routine, and the end of that routine
 * hands the object back. Follow has to come after enabling, since OnEnable drops any target set
 * before it.
 */
#include "effects/PooledEffect.h"

#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "pool/ObjectPool/PoolInformation.h"

void PooledEffect::OnEnable() {
    target.reset();
    for (auto& e : effects)
        if (auto* p = e.get()) {
            p->Clear();
            p->Play();
        }
    StartRoutine(ReturnLater());
}

void PooledEffect::Follow(platform::Transform* t, platform::Vec3 o) {
    target = t;
    offset = o;
    // Places the effect at once, so it is not left where it last stood until the next frame.
    OnFrame();
}

void PooledEffect::OnFrame() {
    if (platform::Transform* t = target.get())
        transform().SetPosition(t->position() + offset);
}

platform::Routine PooledEffect::ReturnLater() {
    co_await platform::WaitSeconds(lifetime);
    Return();
}

void PooledEffect::Return() {
    target.reset();
    // A copy made outside a pool (placed in a scene by hand) just hides.
    if (auto* info = GetComponent<Brimwell::ObjectPool::PoolInformation>())
        info->ReturnToPool();
    else
        sceneObject().SetActive(false);
}
