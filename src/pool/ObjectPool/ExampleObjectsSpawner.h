// Example of taking copies from the pool (not used by the game): forever, one copy of each
// entry at the position of the transform with the same index, then a wait of spawnDelay
// seconds of game time.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "pool/ObjectPool/ObjectPoolController.h"

namespace Brimwell::ObjectPool {

class ExampleObjectsSpawner : public platform::Component {
  public:
    void OnFirstFrame() override;

    template <class V>
    void Reflect(V& v) {
        v("spawnDelay", spawnDelay);
        v("datas", datas);
        v("positions", positions);
    }

  private:
    platform::Routine Spawn();

    float spawnDelay = 1;
    std::vector<PoolableObjectDataRef> datas;
    std::vector<platform::Ref<platform::Transform>> positions;
    platform::Ref<ObjectPoolController> poolController;
};

}  // namespace Brimwell::ObjectPool
