// The scene's object pool: for each entry it makes the entry's initial number of hidden copies
// on creation, hands them out first-in-first-out at a position, makes one more copy when an
// entry runs dry, and takes copies back, hiding them again. Copies are never destroyed: those
// of a pool that outlives scene loads outlive them too, wherever they were made.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/di/container.h"
#include "platform/math/vec.h"
#include "pool/ObjectPool/PoolInformation.h"
#include "pool/ObjectPool/PoolableObjectData.h"

namespace Brimwell::ObjectPool {

class ObjectPoolController : public platform::Component {
  public:
    /// Raised once the pool is filled.
    platform::Event<> OnPoolInit;

    /// An active copy of `data`'s template at world `position`. Null (logged) for an entry
    /// that is not in dataList or a template that cannot be made.
    platform::SceneObject* GetObject(const PoolableObjectDataRef& data, platform::Vec3 position);
    /// Takes a copy back: hidden, moved to the scene root, at the back of its entry's queue.
    /// False (logged, object untouched) for an object that is not a copy of this pool or is
    /// already back in it.
    bool ReturnObject(platform::SceneObject* go);
    bool IsInited() const { return isInited; }
    /// Copies of `data` waiting in the pool.
    size_t IdleCount(const PoolableObjectDataRef& data) const;

    /// What the pool has done since its creation, over all entries: copies handed out, taken
    /// back, made at start-up and made later because an entry ran dry.
    struct Counts {
        size_t gets = 0, returns = 0, madeAtStart = 0, madeOnDemand = 0;
    };
    const Counts& counts() const { return counts_; }

    void OnCreate() override;
    void InjectFields(platform::Injector& in) override { in(container); }
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("dataList", dataList);
    }

  private:
    void InitPool();
    void AddPoolInformation(platform::SceneObject& go, const PoolableObjectDataRef& data);
    platform::SceneObject* MakeCopy(const PoolableObjectDataRef& data);
    static std::string EntryName(const PoolableObjectDataRef& data);

    std::vector<PoolableObjectDataRef> dataList;
    platform::DiContainer* container = nullptr;
    // Keyed by the asset object itself, not by its name.
    std::map<const PoolableObjectData*, std::deque<platform::Ref<platform::SceneObject>>> queue;
    bool isInited = false;
    bool warnedNoContainer = false;
    Counts counts_;
};

}  // namespace Brimwell::ObjectPool
