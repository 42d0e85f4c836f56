/*
 * Registers the pool's controller, the component it adds to its copies and the two example
 * components under the names that scene and prefab files use.
 */
#include "pool/ObjectPool/ObjectPoolTypes.h"

#include "platform/assets/component_registration.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "pool/ObjectPool/ExampleObjectRemover.h"
#include "pool/ObjectPool/ExampleObjectsSpawner.h"
#include "pool/ObjectPool/ObjectPoolController.h"
#include "pool/ObjectPool/PoolInformation.h"

namespace Brimwell::ObjectPool {

void RegisterObjectPoolTypes() {
    // The names leave out the Brimwell::ObjectPool namespace, so a file writes just
    // "ObjectPoolController".
    platform::RegisterComponent<ExampleObjectsSpawner>("ExampleObjectsSpawner");
    platform::RegisterComponent<ExampleObjectRemover>("ExampleObjectRemover");
    platform::RegisterComponent<ObjectPoolController>("ObjectPoolController");
    platform::RegisterComponent<PoolInformation>("PoolInformation");
}

}  // namespace Brimwell::ObjectPool
