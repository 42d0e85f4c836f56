// Save settings: defaults, paths, cipher switches, the shipped asset and editor overrides.
#include <gtest/gtest.h>

#include "platform/serialization/json_write.h"
#include "save/GameSaver/GameSaverBase.h"
#include "save/GameSaver/GameSaverSettings.h"
#include "save/GameSaver/SavePaths.h"
#include "save/GameSaver/SaveText.h"
#include "save/SaveGame.h"
#include "save_fixture.h"

namespace {

using namespace Orvane::GameSaver;

// A second record type, needed only to build an override asset whose type does not match SaveGame.
struct OtherRecord {
    int x = 0;
    template <class V>
    void Reflect(V& v) {
        v("x", x);
    }
};

// Exposes the key choice of the package to the test.
struct KeyProbe : GameSaverBase {
    using GameSaverBase::CurrentEncryptionKey;
    using GameSaverBase::GetProfileFileName;
};

class SettingsTest : public save_test::SaveFixture {};

TEST_F(SettingsTest, DefaultSettingsNameTheFilesAndEncipherOnlyInRelease) {
    auto settings = GameSaverSettings::DefaultSettings();
    // This compares pointers: the defaults are one shared object, which lets the tests below
    // recognise a fallback to them by identity.
    EXPECT_EQ(settings, GameSaverSettings::DefaultSettings());
    EXPECT_EQ(settings->SaveName(), "SData");
    EXPECT_EQ(settings->ProfilePrefix(), "Profile_");
    EXPECT_EQ(settings->DefaultProfileName(), "Default");
    EXPECT_EQ(settings->SavesFullDirectory(), (DataDir() / "Prog").string());
    EXPECT_EQ(settings->SavePath(), (DataDir() / "Prog" / "SData.json").string());
    EXPECT_FALSE(settings->EncryptInDevBuilds());
    EXPECT_TRUE(settings->EncryptInRelease());
    // A key of 0 switches the cipher off even when a switch asks for it, so the default key must
    // differ from 0 for release saves to be enciphered.
    EXPECT_NE(settings->EncryptionKey(), 0);
    EXPECT_FALSE(settings->SaveOverride());
    EXPECT_FALSE(settings->ProfileOverrides().has_value());
}

TEST_F(SettingsTest, TheShippedAssetHoldsTheDefaultsAndIsFoundByName) {
    // The test program reads the repository's own assets.
    platform::App::SetAssetsPath(NUTRUN_ASSETS_DIR);
    auto shipped = GameSaverBase::Settings();
    // The contents equal the defaults, so only the different object shows that the asset was
    // really found and read.
    ASSERT_NE(shipped, GameSaverSettings::DefaultSettings());
    GameSaverSettings defaults;
    EXPECT_EQ(platform::WriteJsonText(*shipped), platform::WriteJsonText(defaults));
    // A second call returns the same object, so the asset is not read into a new one each time.
    EXPECT_EQ(GameSaverBase::Settings(), shipped);
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0);
}

TEST_F(SettingsTest, TheDefaultKeyKeepsJsonTextOutOfTheSurrogates) {
    const int key = GameSaverSettings::kDefaultEncryptionKey;
    // These characters take up the low 11 bits, so XOR leaves the key's top five bits as they are.
    // The surrogates are exactly one block of 0x800 values sharing their top five bits, so a key
    // puts either all of these characters there or none. 0xFEFF is excluded as well because it is
    // the byte-order mark.
    for (char32_t c = 0; c < 0x800; ++c) {
        const auto u = static_cast<char16_t>(c ^ (key & 0xFFFF));
        ASSERT_FALSE(u >= 0xD800 && u <= 0xDFFF) << static_cast<int>(c);
        ASSERT_NE(u, 0xFEFF);
    }
}

// A missing asset is a normal state and stays silent; only one that exists but cannot be read is
// an error, as the next test shows.
TEST_F(SettingsTest, NoAssetMeansDefaultsWithoutALogLine) {
    platform::App::SetAssetsPath(data_.path() / "no-assets");
    EXPECT_EQ(GameSaverBase::Settings(), GameSaverSettings::DefaultSettings());
    EXPECT_EQ(platform::Log::Entries().size(), 0u);
}

TEST_F(SettingsTest, ABrokenAssetIsLoggedAndDefaultsApply) {
    // The key is a string where a number belongs. The log line must name the field, so that
    // whoever edits the asset can find it.
    ShipSettings(R"({"_encryptionKey":"seven"})");
    EXPECT_EQ(GameSaverBase::Settings(), GameSaverSettings::DefaultSettings());
    EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Error, "_encryptionKey"));
}

TEST_F(SettingsTest, CipherSwitches) {
    struct Case {
        bool development, editor, inDev, inRelease;
        int key;
        int expected;
    };
    // A development build or the editor follows the inDev switch, any other run follows inRelease.
    // So {true, false, false, true, 77} gives 0, since a development run ignores the release
    // switch. The last two rows show that a zero key stays zero with both switches on.
    const Case cases[] = {
        {false, false, false, true, 77, 77}, {true, false, false, true, 77, 0},
        {false, true, false, true, 77, 0},   {true, false, true, false, 77, 77},
        {false, true, true, false, 77, 77},  {false, false, true, false, 77, 0},
        {false, false, true, true, 0, 0},    {true, true, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        ShipSettings(std::string("{\"_encryptInDevBuilds\":") + (c.inDev ? "true" : "false") +
                     ",\"_encryptInRelease\":" + (c.inRelease ? "true" : "false") +
                     ",\"_encryptionKey\":" + std::to_string(c.key) + "}");
        // Both flags are set for every row, as a value left over from the row before would select
        // the other switch.
        platform::App::SetDevelopmentBuild(c.development);
        platform::App::SetEditor(c.editor);
        EXPECT_EQ(KeyProbe::CurrentEncryptionKey(), c.expected)
            << c.development << c.editor << c.inDev << c.inRelease << c.key;
    }
}

TEST_F(SettingsTest, DirectoriesAndNames) {
    struct Case {
        std::string relative;
        std::string expected;
    };
    const std::string data = DataDir().string();
    // A relative directory goes below the data path and keeps its trailing slash, an empty one is
    // the data path itself, and an absolute one replaces it.
    const Case cases[] = {
        {"", data},
        {"Prog", data + "/Prog"},
        {"a/b/", data + "/a/b/"},
        {"/elsewhere/saves", "/elsewhere/saves"},
    };
    for (const Case& c : cases) {
        auto settings = GameSaverBase::Settings();
        settings->SetSavesRelativeDirectory(c.relative);
        EXPECT_EQ(settings->SavesFullDirectory(), c.expected) << c.relative;
    }
    // Emptying the directory undoes the last row of the table, whose absolute path would otherwise
    // still be in these shared settings.
    auto settings = GameSaverBase::Settings();
    settings->SetSavesRelativeDirectory("");
    settings->SetSaveName("Slot2");
    EXPECT_EQ(settings->SavePath(), data + "/Slot2.json");
    EXPECT_EQ(KeyProbe::GetProfileFileName("Bob"), "Profile_Bob");
    // The setters change the settings in use, never the shipped asset.
    EXPECT_EQ(GameSaverBase::Settings()->SaveName(), "Slot2");

    // An existing slash is not doubled and an empty first part adds none. The length 2 is given so
    // that the zero byte becomes part of the string; C file functions would end the path there and
    // use another file than the one named.
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
    EXPECT_EQ(JoinPath("", "b"), "b");
    EXPECT_THROW(JoinPath("a", std::string("b\0", 2)), std::invalid_argument);
}

TEST_F(SettingsTest, ProfileOverridesTakeTheFirstEntryOfTheRightTypeAndName) {
    auto wrongType = std::make_shared<ScriptableSaveDataGeneric<OtherRecord>>();
    auto first = std::make_shared<ScriptableSaveDataGeneric<SaveGame>>();
    auto second = std::make_shared<ScriptableSaveDataGeneric<SaveGame>>();
    GameSaverSettings settings;
    std::shared_ptr<ScriptableSaveDataGeneric<SaveGame>> found;
    // Settings that never had overrides answer false, just like an empty list.
    EXPECT_FALSE(settings.TryGetProfileOverride<SaveGame>("A", found));

    struct Case {
        const char* name;
        std::vector<ProfileOverride> entries;
        std::shared_ptr<ScriptableSaveDataGeneric<SaveGame>> expected;
    };
    // An entry with the right name but another type or no asset is passed over and the search goes
    // on, so a later entry can still match. Names are compared with regard to case.
    const Case cases[] = {
        {"first of two", {{"A", first}, {"A", second}}, first},
        {"other type first", {{"A", wrongType}, {"A", second}}, second},
        {"no asset first", {{"A", nullptr}, {"A", second}}, second},
        {"no asset only", {{"A", nullptr}}, nullptr},
        {"name differs in case", {{"a", first}}, nullptr},
        {"empty array", {}, nullptr},
    };
    for (const Case& c : cases) {
        settings.EditorSetProfileOverrides(c.entries);
        // `found` is shared by all rows, so a miss must also clear it: the row "no asset only"
        // comes after one that left `second` in it and still expects null.
        bool hit = settings.TryGetProfileOverride<SaveGame>("A", found);
        EXPECT_EQ(hit, c.expected != nullptr) << c.name;
        EXPECT_EQ(found, c.expected) << c.name;
    }
}

}  // namespace
