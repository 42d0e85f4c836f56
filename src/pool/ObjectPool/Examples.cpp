/*
 * Shows a pooled copy's round trip: the spawner's routine takes copies from the scene's
 * ObjectPoolController at intervals, and a remover on a copy sends it back through its
 * PoolInformation.
 */
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "pool/ObjectPool/ExampleObjectRemover.h"
#include "pool/ObjectPool/ExampleObjectsSpawner.h"
#include "pool/ObjectPool/PoolInformation.h"

namespace Brimwell::ObjectPool {

void ExampleObjectsSpawner::OnFirstFrame() {
    StartRoutine(Spawn());
}

platform::Routine ExampleObjectsSpawner::Spawn() {
    poolController = platform::Engine::Current().FindObjectOfType<ObjectPoolController>();
    if (!poolController) {
        platform::Log::Error("ExampleObjectsSpawner '" + name() +
                             "': the scene has no ObjectPoolController");
        co_return;
    }
    // Logged once, before the loop: with 3 datas and 2 positions, the entry at index 2 is never
    // spawned.
    if (positions.size() < datas.size())
        platform::Log::Error("ExampleObjectsSpawner '" + name() +
                             "': field 'positions' is shorter than field "
                             "'datas'; entries without a position are skipped");
    while (true) {
        // The controller is tested again before each entry because it may be destroyed during a
        // wait; the routine then keeps looping but spawns nothing.
        for (size_t i = 0; i < datas.size() && poolController; ++i)
            if (i < positions.size() && positions[i])
                poolController->GetObject(datas[i], positions[i]->position());
        co_await platform::WaitSeconds(spawnDelay);
    }
}

// Started at each enabling because the pool reuses copies: GetObject activates one again, and its
// delay must start afresh.
void ExampleObjectRemover::OnEnable() {
    StartRoutine(Remove());
}

platform::Routine ExampleObjectRemover::Remove() {
    co_await platform::WaitSeconds(delay);
    if (auto* info = GetComponent<PoolInformation>())
        info->ReturnToPool();
}

}  // namespace Brimwell::ObjectPool
