#include "effects/PoolEffectSpawner.h"

#include "platform/core/routine.h"
#include "platform/core/transform.h"

void PoolEffectSpawner::Spawn() {
    StartRoutine(SpawnLater());
}

platform::Routine PoolEffectSpawner::SpawnLater() {
    if (delay > 0)
        co_await platform::WaitSeconds(delay);
    // Track tiles are laid by plain instantiation, without injection: the scene's container
    // (whose parent holds the program's pool) is asked then.
    if (!pool)
        pool = platform::DiSystem::SceneContainer()
                   .TryResolve<Brimwell::ObjectPool::ObjectPoolController>();
    if (auto* p = pool.get(); p && data)
        p->GetObject(data, transform().position());
}
