// Kicks its own (dynamic) body upward whenever something other than the ragdoll hits it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"

class CollisionBounce : public platform::Component {
  public:
    float force = 12000;

    void OnCreate() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    template <class V>
    void Reflect(V& v) {
        v("force", force);
    }

  private:
    platform::Ref<platform::Rigidbody> rb;
};
