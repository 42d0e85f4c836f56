// Lookups in the save record's lists and an in-place shuffle, shared by the economy's types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "save/SaveGame.h"

class Utils {
  public:
    /// The first entry of `datas` whose Type is `type`, or null.
    static CurrencyData* GetCurrency(std::vector<CurrencyData>& datas, CurrencyType type);
    /// The first entry of `datas` whose Id is `id`, or null.
    static SellableData* GetSellable(std::vector<SellableData>& datas, int32_t id);

    /// Shuffles `list` in place (Fisher-Yates from the end) with a generator freshly seeded
    /// from the platform's default source of randomness.
    template <class List>
    static void Shuffle(List& list) {
        std::mt19937 generator(std::random_device{}());
        Shuffle(list, generator);
    }
    /// The same with a given generator, so a caller can repeat a shuffle.
    template <class List, class Generator>
    static void Shuffle(List& list, Generator& generator) {
        size_t n = list.size();
        while (n > 1) {
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            size_t k = pick(generator);
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }
};
