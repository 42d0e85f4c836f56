/*
 * Linear searches that return pointers into the caller's vector; a result goes stale once that
 * vector reallocates.
 */
#include "economy/Utils.h"

CurrencyData* Utils::GetCurrency(std::vector<CurrencyData>& datas, CurrencyType type) {
    for (CurrencyData& data : datas)
        if (data.Type == type)
            return &data;
    return nullptr;
}

SellableData* Utils::GetSellable(std::vector<SellableData>& datas, int32_t id) {
    for (SellableData& data : datas)
        if (data.Id == id)
            return &data;
    return nullptr;
}
