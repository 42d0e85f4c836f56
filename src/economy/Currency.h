// The wallet: one balance per currency, kept in the save record and written to disk on every
// change, with the events the on-screen counters follow.
#pragma once

#include <cstdint>

#include "platform/core/event.h"
#include "save/CurrencyType.h"
#include "save/SaveGame.h"

class Currency {
  public:
    /// After every IncreaseValue and DecreaseValue, once the save is written.
    static inline platform::Event<CurrencyType> onValueChange;
    /// When a purchase could not be paid (NotEnoughMoney).
    static inline platform::Event<CurrencyType> onNotEnoughMoney;

    /// The balance of `type`. The first read of a currency creates its entry and writes it.
    static int32_t GetValue(CurrencyType type);
    /// Adds `count` (of any sign), writes the save, then raises onValueChange. A balance that
    /// would pass the 32-bit range stops at its end rather than wrapping around.
    static void IncreaseValue(CurrencyType type, int32_t count);
    /// Subtracts `count` as IncreaseValue adds it; the balance may become negative.
    static void DecreaseValue(CurrencyType type, int32_t count);
    /// Raises onNotEnoughMoney; nothing else.
    static void NotEnoughMoney(CurrencyType type);

  private:
    /// The balance entry of `type`, appended (and the save written) when there is none.
    static CurrencyData& GetCurrency(CurrencyType type);
    static void ChangeValue(CurrencyType type, int64_t delta);
};
