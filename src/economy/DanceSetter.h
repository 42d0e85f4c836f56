// Keeps an animator's dance parameter on the chosen dance: from its first frame, and whenever
// another dance is chosen, so the animator plays that dance when the level is won.
#pragma once

#include <cstdint>
#include <string>

#include "economy/DancesContainer.h"
#include "platform/animation/animator.h"
#include "platform/assets/ref_fields.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class DanceSetter : public platform::Component {
  public:
    /// The animator's integer parameter that selects the dance animation.
    const std::string DANCE_KEY = "DancingId";

    /// Applies the saved choice (the container's first dance when that id is not listed),
    /// then follows SellableDance::onSelected.
    void OnFirstFrame() override;
    void OnDestroy() override;
    bool ReceivesFrameHooks() const override { return false; }

    void OnSelected(int32_t id);

    template <class V>
    void Reflect(V& v) {
        v("container", container);
        v("anim", anim);
    }

  private:
    platform::AssetRef<DancesContainer> container;
    platform::Ref<platform::Animator> anim;
};
