/*
 * Reads a dance asset from JSON, checks its price and currency, and records a dance as the chosen
 * one. The checks run only while the reader has no error, so a bad price is reported without a
 * second complaint about the currency.
 */
#include "economy/SellableDance.h"

#include <nlohmann/json.hpp>

#include "platform/core/trace.h"
#include "platform/serialization/json_read.h"
#include "save/GameSaver.h"

namespace {
/// Presents the dance's field list to the reader as a reflected record.
struct DanceFields {
    SellableDance& dance;
    template <class V>
    void Reflect(V& v) {
        dance.Fields(v);
    }
};
}  // namespace

void ReadCustom(platform::JsonReader& r, const nlohmann::json& j, SellableDance& dance) {
    DanceFields fields{dance};
    platform::ReadValue(r, j, fields);
    if (r.ok() && dance.cost < 0) {
        r.Push("cost");
        r.Fail("a price must be 0 or more, found " + std::to_string(dance.cost));
        r.Pop();
    }
    if (r.ok() && dance.CurrencyType() != CurrencyType::Nuts) {
        r.Push("currencyType");
        r.Fail("unknown currency " + std::to_string(static_cast<int>(dance.CurrencyType())) +
               " (0 is Nuts)");
        r.Pop();
    }
}

void SellableDance::Select() const {
    GameSaver::Save()->ChoosenDance = id;
    GameSaver::SaveChanged();
    platform::Trace::Emit("dance", {{"id", id}});
    // Raised last, so a listener that reads the save already finds the new id there.
    onSelected.Invoke(id);
}
