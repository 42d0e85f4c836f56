// Takes one copy of a pooled effect (confetti, say) at its own position when told to, after
// an optional wait; authored events call "Spawn".
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/di/container.h"
#include "pool/ObjectPool/ObjectPoolController.h"
#include "pool/ObjectPool/PoolableObjectData.h"

class PoolEffectSpawner : public platform::Component {
  public:
    /// Takes the copy after `delay` seconds of game time (at once for 0).
    void Spawn();
    void InjectFields(platform::Injector& in) override {
        pool = in.container().TryResolve<Brimwell::ObjectPool::ObjectPoolController>();
    }
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("data", data);
        v("delay", delay);
    }

  private:
    platform::Routine SpawnLater();

    Brimwell::ObjectPool::PoolableObjectDataRef data;
    float delay = 0;
    platform::Ref<Brimwell::ObjectPool::ObjectPoolController> pool;
};
