// Example of returning a copy (not used by the game): each time the object is enabled, it goes
// back to its pool after `delay` seconds of game time.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace Brimwell::ObjectPool {

class ExampleObjectRemover : public platform::Component {
  public:
    void OnEnable() override;

    template <class V>
    void Reflect(V& v) {
        v("delay", delay);
    }

  private:
    platform::Routine Remove();

    float delay = 1;
};

}  // namespace Brimwell::ObjectPool
