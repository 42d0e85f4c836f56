/*
 * Answers ownership from save entries created on demand, and sells an item against the currency
 * balance. A purchase marks the entry first, then lowers the balance, and tells listeners once
 * both are done.
 */
#include "economy/Sellable.h"

#include "economy/Currency.h"
#include "economy/Utils.h"
#include "platform/core/trace.h"
#include "save/GameSaver.h"

Sellable::~Sellable() = default;

SellableData& Sellable::GetData() const {
    auto save = GameSaver::Save();
    // The reference returned points into the save's vector, so use it before the list can grow.
    if (SellableData* found = Utils::GetSellable(save->SellableDatas, id))
        return *found;
    save->SellableDatas.emplace_back(id);
    GameSaver::SaveChanged();
    return save->SellableDatas.back();
}

bool Sellable::Have() const {
    if (cost == 0)
        return true;
    return GetData().Have;
}

bool Sellable::TryBuy() const {
    if (Currency::GetValue(currencyType) < cost) {
        Currency::NotEnoughMoney(currencyType);
        return false;
    }
    GetData().Have = true;
    // Writes the save, so the ownership and the new balance reach the disk together.
    Currency::DecreaseValue(currencyType, cost);
    platform::Trace::Emit("purchase", {{"cost", cost}});
    onHaveStateChange.Invoke();
    return true;
}
