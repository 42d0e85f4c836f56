// Scene-authored physics settings: gravity and the pairs of layers that do not collide.
// Applied to the world when the object is created.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace platform {

struct LayerPair {
    int a = 0;
    int b = 0;
    template <class V>
    void Reflect(V& v) {
        v("a", a);
        v("b", b);
    }
};

class PhysicsSettings : public Component {
  public:
    Vec3 gravity{0, -9.81f, 0};
    std::vector<LayerPair> ignoredLayerPairs;

    void OnCreate() override;
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("gravity", gravity);
        v("ignoredLayerPairs", ignoredLayerPairs);
    }
};

}  // namespace platform
