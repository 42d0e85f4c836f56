// A dance the player can own and choose; the chosen dance's id is kept in the save
// (ChoosenDance) and sent to the animators of the DanceSetters. A data asset
// (assets/data/dances/Dance_*.asset.json).
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "economy/Sellable.h"
#include "platform/core/event.h"

namespace platform {
class JsonReader;
}

class SellableDance : public Sellable {
  public:
    /// Raised with the id of the dance just chosen.
    static inline platform::Event<int32_t> onSelected;

    /// The animation clip of the dance (a clip of the animation library); the animator picks
    /// the dance by id, so the game itself never reads it.
    const std::string& Clip() const { return clip; }

    /// Makes this the chosen dance, whether owned or not: stores the id, writes the save and
    /// raises onSelected.
    void Select() const;

    /// Every authored field in order: id, currencyType, cost, clip.
    template <class V>
    void Fields(V& v) {
        SellableFields(v);
        v("clip", clip);
    }

    /// Reads the asset's fields (absent ones keep their defaults) and refuses a negative cost
    /// or a currency the game does not have.
    friend void ReadCustom(platform::JsonReader& r, const nlohmann::json& j, SellableDance& dance);

  private:
    std::string clip;
};
