// Base of the things the player can buy: a data asset with an id, a currency and a cost, whose
// ownership is kept in the save record (SellableDatas). Assets are shared read-only, so buying
// changes only the save, never the asset.
#pragma once

#include <cstdint>

#include "platform/core/event.h"
#include "save/CurrencyType.h"
#include "save/SaveGame.h"

class Sellable {
  public:
    /// Raised after every successful purchase of this item.
    mutable platform::Event<> onHaveStateChange;

    Sellable() = default;
    Sellable(const Sellable&) = delete;
    Sellable& operator=(const Sellable&) = delete;
    virtual ~Sellable() = 0;

    int32_t Id() const { return id; }
    ::CurrencyType CurrencyType() const { return currencyType; }
    /// The price; 0 means free and always owned.
    int32_t Cost() const { return cost; }
    /// Owned: always for a free item (the save is not touched); otherwise the save's entry,
    /// which is created (and written) on the first question.
    bool Have() const;

    /// Pays the cost and marks the item owned, when the balance is at least the cost (an item
    /// already owned is paid for again). Otherwise reports the shortfall (onNotEnoughMoney)
    /// and changes nothing. True when bought.
    bool TryBuy() const;

  protected:
    /// The ownership entry of this id, appended (and the save written) when there is none.
    SellableData& GetData() const;

    /// Lists the authored fields, for the derived asset's own list.
    template <class V>
    void SellableFields(V& v) {
        v("id", id);
        v("currencyType", currencyType);
        v("cost", cost);
    }

    int32_t id = 0;
    /// Never below 0 (the asset reader refuses negative prices).
    int32_t cost = 0;

  private:
    ::CurrencyType currencyType = ::CurrencyType::Nuts;
};
