// The list of the dances on offer, in the order screens show them. A data asset
// (assets/data/dances/Dances Container.asset.json).
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "economy/SellableDance.h"
#include "platform/assets/ref_fields.h"

class DancesContainer {
  public:
    using DanceRef = platform::AssetRef<SellableDance>;

    const std::vector<DanceRef>& Dances() const { return dances; }

    /// The first listed dance with this id, else the first dance of the list (null only for an
    /// empty list, which the asset reader refuses).
    const SellableDance* GetDance(int32_t id) const;

    template <class V>
    void Fields(V& v) {
        v("dances", dances);
    }
    /// Reads the list and refuses an empty one or an entry that names no dance.
    friend void ReadCustom(platform::JsonReader& r, const nlohmann::json& j,
                           DancesContainer& container);

  private:
    std::vector<DanceRef> dances;
};
