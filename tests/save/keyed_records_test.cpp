// Save and profile files are read by field name only; a pairing used only for textures is set
// up like any other and hears the deletion of the saves.
#include <gtest/gtest.h>

#include "platform/serialization/json_read.h"
#include "save/GameSaver/GameSaverGeneric.h"
#include "save/GameSaver/JsonSaver.h"
#include "save/SaveGame.h"
#include "save_fixture.h"

namespace {

using namespace Orvane::GameSaver;
using save_test::ReadBytes;
using save_test::WriteBytes;

struct Badge {
    CurrencyData best;
    std::vector<CurrencyData> history;
    template <class V>
    void Reflect(V& v) {
        v("best", best);
        v("history", history);
    }
};

struct Card {
    int level = 1;
    std::vector<CurrencyData> coins;
    Badge badge;
    template <class V>
    void Reflect(V& v) {
        v("level", level);
        v("coins", coins);
        v("badge", badge);
    }
};

using CardSaver = GameSaverGeneric<SaveGame, Card>;

class KeyedRecordsTest : public save_test::SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        Development();
    }
    std::filesystem::path Dir() const { return DataDir() / "Prog"; }
};

TEST_F(KeyedRecordsTest, RecordsGivenAsListsOfValuesAreRefused) {
    struct Case {
        const char* what;
        std::string text;
        std::string reason;  // part of the error's reason
    };
    const Case cases[] = {
        {"the whole record by position", R"([true,4,5,2,[[0,37]],[[2,true]]])",
         "expected an object with named fields"},
        {"a wallet entry by position", R"({"CurrLevelIndex":4,"CurrencyDatas":[[0,37]]})",
         "field 'CurrencyDatas[0]'"},
        {"an item by position after a keyed one",
         R"({"SellableDatas":[{"Id":1,"Have":true},[2,true]]})", "field 'SellableDatas[1]'"},
    };
    for (const Case& k : cases) {
        WriteBytes(SaveFile(), k.text);
        try {
            CardSaver::Save();
            ADD_FAILURE() << k.what << " was read";
        } catch (const SaveFileError& e) {
            EXPECT_EQ(e.path(), SaveFile().string()) << k.what;
            EXPECT_NE(e.reason().find(k.reason), std::string::npos) << k.what << ": " << e.what();
        }
        EXPECT_EQ(ReadBytes(SaveFile()), k.text) << k.what << ": the file is left as it was";
    }
    const std::pair<const char*, const char*> profiles[] = {
        {"Ann", R"({"level":3,"coins":[[0,5]]})"},
        {"Bea", R"([3,[],{}])"},
        {"Cid", R"({"badge":{"best":[0,5]}})"},
        {"Dot", R"({"badge":{"history":[{"Type":0,"Value":1},[0,5]]}})"},
        {"Eve", R"({"badge":[[0,5],[]]})"},
    };
    for (const auto& [name, text] : profiles) {
        WriteBytes(Dir() / ("Profile_" + std::string(name) + ".json"), text);
        EXPECT_THROW(CardSaver::GetProfile(name), SaveFileError) << name;
    }
    WriteBytes(Dir() / "Profile_Fay.json", R"({"badge":{"best":{"Value":5},"history":[{}]}})");
    EXPECT_EQ(CardSaver::GetProfile("Fay")->badge.best.Value, 5);

    // The same record by name reads; asset files keep their short form.
    WriteBytes(SaveFile(), save_test::kLater);
    EXPECT_EQ(CardSaver::Save()->CurrLevelView, 5);
    SaveGame asset;
    platform::JsonReader reader("asset");
    EXPECT_TRUE(platform::ReadJson(
        reader, nlohmann::json::parse(R"([true,4,5,2,[[0,37]],[[2,true]]])"), asset))
        << reader.error();
    EXPECT_EQ(asset.CurrencyDatas.at(0).Value, 37);
}

// A pairing that only stored or read a texture still hears the deletion: it writes its
// emptied save again (a pairing never used leaves no file at all).
TEST_F(KeyedRecordsTest, TextureUseSetsThePairingUp) {
    for (bool store : {true, false}) {
        SCOPED_TRACE(store ? "stored a texture" : "read a texture");
        GameSaverBase::ResetStaticState();
        std::filesystem::remove_all(Dir());
        WriteBytes(SaveFile(), save_test::kLater);
        if (store)
            CardSaver::SaveTexture(platform::Texture2D(2, 2), "avatar");
        else
            EXPECT_EQ(CardSaver::LoadTexture("avatar"), nullptr);
        GameSaverBase::DeleteAllSaves();
        ASSERT_TRUE(std::filesystem::exists(SaveFile()));
        EXPECT_EQ(ReadBytes(SaveFile()), "");
        EXPECT_EQ(CardSaver::Save()->CurrLevelView, 1);  // a fresh record
    }
}

}  // namespace
