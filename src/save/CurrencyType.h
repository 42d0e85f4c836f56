// The game's currencies, stored in the save record by their integer values.
#pragma once

#include <cstdint>

enum class CurrencyType : int32_t {
    Nuts = 0,
};
