// Stamped on every copy the pool makes: which controller and entry the copy belongs to, so
// that the copy can send itself back.
#pragma once

#include "platform/core/component.h"
#include "pool/ObjectPool/PoolableObjectData.h"

namespace Brimwell::ObjectPool {

class ObjectPoolController;

class PoolInformation : public platform::Component {
  public:
    /// The controller that made the copy.
    platform::Ref<ObjectPoolController> ObjectPool;
    /// The entry the copy belongs to.
    PoolableObjectDataRef Data;

    /// Returns this object to the controller that made it.
    void ReturnToPool();

    bool ReceivesFrameHooks() const override { return false; }

  private:
    friend class ObjectPoolController;
    bool idle = false;  // waiting in its queue
};

}  // namespace Brimwell::ObjectPool
