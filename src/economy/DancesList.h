// Fills the dances window: one row (a DanceItemView made from `itemPrefab`) per dance of the
// container, in the container's order, top to bottom.
#pragma once

#include <vector>

#include "economy/DanceItemView.h"
#include "economy/DancesContainer.h"
#include "platform/assets/prefab.h"
#include "platform/assets/ref_fields.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class DancesList : public platform::Component {
  public:
    /// Makes the rows. Each row and its buy and choose buttons are named after the dance
    /// ("Dance Wave", "Buy Wave", "Choose Wave"), so scripts can click them by name.
    void OnCreate() override;
    bool ReceivesFrameHooks() const override { return false; }

    const std::vector<platform::Ref<DanceItemView>>& Items() const { return items; }

    template <class V>
    void Reflect(V& v) {
        v("container", container);
        v("itemPrefab", itemPrefab);
        v("rowHeight", rowHeight);
    }

  private:
    platform::AssetRef<DancesContainer> container;
    platform::PrefabRef itemPrefab;
    /// Canvas units from one row's top to the next one's.
    float rowHeight = 180;
    std::vector<platform::Ref<DanceItemView>> items;
};
