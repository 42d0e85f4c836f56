/*
 * Hands a copy back to its controller, or logs an error when that reference is empty.
 */
#include "pool/ObjectPool/PoolInformation.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "pool/ObjectPool/ObjectPoolController.h"

namespace Brimwell::ObjectPool {

void PoolInformation::ReturnToPool() {
    if (ObjectPoolController* pool = ObjectPool.get()) {
        // The result can be dropped: ReturnObject logs each refusal itself.
        pool->ReturnObject(&sceneObject());
        return;
    }
    platform::Log::Error("Для объекта " + sceneObject().name() + " не найден пул");
}

}  // namespace Brimwell::ObjectPool
