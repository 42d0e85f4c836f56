/*
 * Keeps balances as entries of the save record. Reads and changes both find their entry through
 * GetCurrency, which adds a missing one, and both directions of change meet in ChangeValue, which
 * clamps, saves and then notifies.
 */
#include "economy/Currency.h"

#include <algorithm>
#include <limits>

#include "economy/Utils.h"
#include "save/GameSaver.h"

CurrencyData& Currency::GetCurrency(CurrencyType type) {
    auto save = GameSaver::Save();
    if (CurrencyData* found = Utils::GetCurrency(save->CurrencyDatas, type))
        return *found;
    save->CurrencyDatas.emplace_back(type);
    GameSaver::SaveChanged();
    return save->CurrencyDatas.back();
}

int32_t Currency::GetValue(CurrencyType type) {
    return GetCurrency(type).Value;
}

void Currency::IncreaseValue(CurrencyType type, int32_t count) {
    ChangeValue(type, count);
}

void Currency::DecreaseValue(CurrencyType type, int32_t count) {
    // Widened before negating, since the negative of the lowest 32-bit value does not fit in 32
    // bits.
    ChangeValue(type, -static_cast<int64_t>(count));
}

void Currency::ChangeValue(CurrencyType type, int64_t delta) {
    // The record stays alive for this call even if a save listener replaces it.
    auto save = GameSaver::Save();
    CurrencyData& data = GetCurrency(type);
    const int64_t sum = static_cast<int64_t>(data.Value) + delta;
    // A balance of 2147483600 raised by 100 ends at 2147483647.
    data.Value = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
    GameSaver::SaveChanged();
    onValueChange.Invoke(type);
}

void Currency::NotEnoughMoney(CurrencyType type) {
    onNotEnoughMoney.Invoke(type);
}
