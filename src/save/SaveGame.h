// Everything the game remembers between runs: one record kept by the save package and stored
// as its save file. Fields are written and read in declaration order under their own names.
#pragma once

#include <cstdint>
#include <vector>

#include "save/CurrencyType.h"

/// One balance of the wallet; entries are only added by find-or-create lookups.
struct CurrencyData {
    CurrencyType Type = CurrencyType::Nuts;
    int32_t Value = 0;

    CurrencyData() = default;
    explicit CurrencyData(CurrencyType type) : Type(type) {}
    bool operator==(const CurrencyData&) const = default;

    template <class V>
    void Reflect(V& v) {
        v("Type", Type);
        v("Value", Value);
    }
};

/// Whether the player owns the sellable item `Id`.
struct SellableData {
    int32_t Id = 0;
    bool Have = false;

    SellableData() = default;
    explicit SellableData(int32_t id) : Id(id) {}
    bool operator==(const SellableData&) const = default;

    template <class V>
    void Reflect(V& v) {
        v("Id", Id);
        v("Have", Have);
    }
};

struct SaveGame {
    bool TutorialCompleted = false;
    /// Position in the level order, 0-based.
    int32_t CurrLevelIndex = 0;
    /// The level number shown to the player; starts at 1.
    int32_t CurrLevelView = 1;
    int32_t ChoosenDance = 0;
    std::vector<CurrencyData> CurrencyDatas;
    std::vector<SellableData> SellableDatas;

    bool operator==(const SaveGame&) const = default;

    template <class V>
    void Reflect(V& v) {
        v("TutorialCompleted", TutorialCompleted);
        v("CurrLevelIndex", CurrLevelIndex);
        v("CurrLevelView", CurrLevelView);
        v("ChoosenDance", ChoosenDance);
        v("CurrencyDatas", CurrencyDatas);
        v("SellableDatas", SellableDatas);
    }
};

/// The game's profile type; the game never loads or saves profiles.
struct BaseProfile {
    template <class V>
    void Reflect(V&) {}
};
