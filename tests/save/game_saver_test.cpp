// The save and profile manager: first use, events in order, profiles, deletion, textures and
// editor overrides, on a pairing of small records of the test's own.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "save/GameSaver/GameSaverGeneric.h"
#include "save_fixture.h"

namespace {

using namespace Orvane::GameSaver;
using save_test::ReadBytes;
using save_test::WriteBytes;

// Exercises the generic saver on two small records, one as the save and one as the profile.
// TestSaver subscribes to the pairing's events and appends a line for each to one shared list; a
// test acts, drains that list with TakeEvents() and compares it with the expected order, then
// looks at the files. Loaded objects are cached in static state, so changes made through the
// returned pointers reach the disk only with a save call, and a file is read again only after a
// reset or under another engine.
struct Record : ISaveLoadReciever {
    int score = 0;
    std::string name = "new";
    // The two counters are left out of Reflect, so they never reach the file and show only how
    // often each hook ran on this object.
    int beforeSerialize = 0;
    int afterDeserialize = 0;
    void OnBeforeSerialize() override { ++beforeSerialize; }
    void OnAfterDeserialize() override { ++afterDeserialize; }
    // The order of these calls is the order of the keys in the file. A key the file lacks leaves
    // its member as it was, so {"score":5} loads with the name still "new".
    template <class V>
    void Reflect(V& v) {
        v("score", score);
        v("name", name);
    }
};

struct Profile {
    int level = 1;
    template <class V>
    void Reflect(V& v) {
        v("level", level);
    }
};

// A derived saver may subscribe to the pairing's events; this one records them.
struct TestSaver : GameSaverGeneric<Record, Profile> {
    // The list's address also serves as the owner of the subscriptions, so it has to stay the same
    // object for the whole process, which a function's static does.
    static std::vector<std::string>& Events() {
        static std::vector<std::string> events;
        return events;
    }
    static void Listen() {
        // The list outlives a test, so whatever the last one left behind is dropped first.
        Events().clear();
        // The inner lambda keeps only the pointer; that holds because it is given string literals,
        // which are never freed.
        auto add = [](const char* what) { return [what] { Events().push_back(what); }; };
        OnBeforeLoadSave.SubscribeOwned(&Events(), add("before load"));
        OnLoadedSave.SubscribeOwned(&Events(), add("loaded"));
        OnBeforeSavingSave.SubscribeOwned(&Events(), add("before saving"));
        OnSavedSave.SubscribeOwned(&Events(), add("saved"));
        auto named = [](const char* what) {
            // Profile events carry the profile's name, so "loaded" becomes "loaded Bob" and can be
            // told from the save's own event.
            return
                [what](const std::string& n) { Events().push_back(std::string(what) + " " + n); };
        };
        OnBeforeLoadProfile.SubscribeOwned(&Events(), named("before load"));
        OnLoadedProfile.SubscribeOwned(&Events(), named("loaded"));
        OnBeforeSavingProfile.SubscribeOwned(&Events(), named("before saving"));
        OnSavedProfile.SubscribeOwned(&Events(), named("saved"));
        OnSavesDeleted.SubscribeOwned(&Events(), [] { Events().push_back("deleted"); });
    }
};

class GameSaverTest : public save_test::SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        Development();  // plain files, easy to read
        TestSaver::Listen();
    }
    // Returns the list and leaves it empty, so each check sees only what happened since the one
    // before.
    std::vector<std::string> TakeEvents() { return std::exchange(TestSaver::Events(), {}); }
    std::filesystem::path Dir() const { return DataDir() / "Prog"; }
};

TEST_F(GameSaverTest, FirstUseCreatesAndWritesWithoutSavingEvents) {
    auto save = TestSaver::Save();
    ASSERT_TRUE(save);
    // The file written for a new record raises no saving events; those belong to explicit saves.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"before load", "loaded"}));
    EXPECT_EQ(ReadBytes(SaveFile()), R"({"score":0,"name":"new"})");
    // The hook ran once, for that first write. Nothing was read from disk, so the other counter
    // stays at zero.
    EXPECT_EQ(save->beforeSerialize, 1);
    EXPECT_EQ(save->afterDeserialize, 0);

    // A second read raises nothing and touches no file.
    std::filesystem::remove(SaveFile());
    // The same pointer comes back from memory, which is why the removed file is neither missed nor
    // put back.
    EXPECT_EQ(TestSaver::Save(), save);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));

    save->score = 12;
    TestSaver::SaveChanged();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"before saving", "saved"}));
    EXPECT_EQ(ReadBytes(SaveFile()), R"({"score":12,"name":"new"})");
}

TEST_F(GameSaverTest, AnExistingFileIsReadAndToldSo) {
    WriteBytes(SaveFile(), R"({"score":5})");
    auto save = TestSaver::Save();
    EXPECT_EQ(save->score, 5);
    EXPECT_EQ(save->name, "new");
    EXPECT_EQ(save->afterDeserialize, 1);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"before load", "loaded"}));
    EXPECT_EQ(ReadBytes(SaveFile()), R"({"score":5})");  // read, not rewritten
}

TEST_F(GameSaverTest, AnUnreadableFileRaisesAndStaysUnloaded) {
    WriteBytes(SaveFile(), R"({"score":)");
    EXPECT_THROW(TestSaver::Save(), SaveFileError);
    // The load stops between its two events, so a listener can get "before load" without "loaded".
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"before load"}));
    EXPECT_EQ(ReadBytes(SaveFile()), R"({"score":)");
    // Repaired, the next read succeeds: nothing was cached.
    WriteBytes(SaveFile(), R"({"score":3})");
    EXPECT_EQ(TestSaver::Save()->score, 3);
}

TEST_F(GameSaverTest, ChangingTheKeyBetweenRunsMakesTheFileUnreadable) {
    // Save() hands out the cached object itself, so the change made here is what SaveChanged()
    // writes.
    TestSaver::Save()->score = 4;
    TestSaver::SaveChanged();
    platform::App::SetDevelopmentBuild(false);  // the release switch enciphers
    // Without the reset the cached record would be returned and the plain file never read with the
    // release key.
    GameSaverBase::ResetStaticState();
    EXPECT_THROW(TestSaver::Save(), SaveFileError);
}

TEST_F(GameSaverTest, ProfilesLoadOnceAndSaveByName) {
    auto bob = TestSaver::GetProfile("Bob");
    // The second call returns the cached profile, so the events below appear only once.
    EXPECT_EQ(TestSaver::GetProfile("Bob"), bob);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"before load Bob", "loaded Bob"}));
    EXPECT_EQ(ReadBytes(Dir() / "Profile_Bob.json"), R"({"level":1})");
    bob->level = 7;
    TestSaver::SaveProfile("Bob");
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"before saving Bob", "saved Bob"}));
    EXPECT_EQ(ReadBytes(Dir() / "Profile_Bob.json"), R"({"level":7})");

    // Only a profile that has been fetched can be saved; an unknown name throws before a file is
    // made.
    EXPECT_THROW(TestSaver::SaveProfile("Nobody"), std::out_of_range);
    EXPECT_FALSE(std::filesystem::exists(Dir() / "Profile_Nobody.json"));

    WriteBytes(Dir() / "Profile_Ann.json", R"({"level":3})");
    EXPECT_EQ(TestSaver::GetProfile("Ann")->level, 3);
}

TEST_F(GameSaverTest, DeleteSavesKeepsMemoryAndSubdirectories) {
    TestSaver::Save()->score = 9;
    TestSaver::GetProfile("Bob");
    WriteBytes(Dir() / "sub" / "keep.txt", "x");
    WriteBytes(Dir() / "other.bin", "x");
    TakeEvents();
    TestSaver::DeleteSaves();
    // Unlike DeleteAllSaves(), this raises no "deleted" event.
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    // Whatever lies directly in the save directory goes, even a file the saver did not write;
    // subdirectories are left alone.
    EXPECT_FALSE(std::filesystem::exists(Dir() / "other.bin"));
    EXPECT_TRUE(std::filesystem::exists(Dir() / "sub" / "keep.txt"));
    // Nothing is lost from the running game: the next write puts the record back.
    TestSaver::SaveChanged();
    EXPECT_EQ(ReadBytes(SaveFile()), R"({"score":9,"name":"new"})");
}

TEST_F(GameSaverTest, DeleteAllSavesEmptiesEveryFileThenStartsFresh) {
    TestSaver::Save()->score = 9;
    TestSaver::GetProfile("Bob")->level = 4;
    TestSaver::GetProfile("Ann");
    TakeEvents();
    TestSaver::DeleteAllSaves();
    // Deletion comes first, then the loaded profiles are saved in order of name, Ann before Bob
    // although Bob was fetched first, and the main save comes last.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"deleted", "before saving Ann", "saved Ann",
                                                      "before saving Bob", "saved Bob",
                                                      "before saving", "saved"}));
    for (const char* file : {"SData.json", "Profile_Bob.json", "Profile_Ann.json"}) {
        ASSERT_TRUE(std::filesystem::exists(Dir() / file)) << file;
        // The objects have been dropped by then, so these saves write empty files rather than
        // leaving none.
        EXPECT_EQ(std::filesystem::file_size(Dir() / file), 0u) << file;
    }
    // An empty file counts as no save: the read makes a default record and writes it instead of
    // throwing.
    auto fresh = TestSaver::Save();
    EXPECT_EQ(fresh->score, 0);
    EXPECT_EQ(ReadBytes(SaveFile()), R"({"score":0,"name":"new"})");
    // A profile whose object was dropped is made afresh too.
    EXPECT_EQ(TestSaver::GetProfile("Bob")->level, 1);
    EXPECT_EQ(ReadBytes(Dir() / "Profile_Bob.json"), R"({"level":1})");
}

TEST_F(GameSaverTest, DeleteAllSavesWithNoPairingUsedOnlyDeletes) {
    WriteBytes(SaveFile(), R"({"score":5})");
    // Called on the base with no record loaded, so nothing is saved after the deletion and the
    // file is really gone, not left empty.
    GameSaverBase::DeleteAllSaves();
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    GameSaverBase::DeleteAllSaves();  // no directory: nothing to do
}

TEST_F(GameSaverTest, TexturesRoundTripAsPngBesideTheSaves) {
    platform::App::SetDevelopmentBuild(false);  // enciphered saves, plain PNG
    EXPECT_EQ(TestSaver::LoadTexture("avatar"), nullptr);
    platform::Texture2D texture(3, 2);
    // 3 by 2 pixels of 4 bytes make 24 values up to 23 * 11 = 253, so none wraps and each is
    // different; swapped channels or rows would show.
    for (size_t i = 0; i < texture.pixels.size(); ++i)
        texture.pixels[i] = static_cast<uint8_t>(i * 11);
    TestSaver::SaveTexture(texture, "avatar");
    const std::string png = ReadBytes(Dir() / "avatar.png");
    // A PNG file carries these letters in bytes 1 to 3, so finding them shows that the texture was
    // not enciphered.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto back = TestSaver::LoadTexture("avatar");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, texture);
    EXPECT_TRUE(TakeEvents().empty());

    WriteBytes(Dir() / "broken.png", png.substr(0, png.size() / 2));
    // A damaged texture gives null and a logged error, where a damaged save throws.
    EXPECT_EQ(TestSaver::LoadTexture("broken"), nullptr);
    EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Error, "broken.png"));
}

TEST_F(GameSaverTest, EditorOverridesHoldTheObjectsInsteadOfFiles) {
    platform::App::SetEditor(true);
    auto saveAsset = std::make_shared<ScriptableSaveDataGeneric<Record>>();
    saveAsset->SaveObject()->score = 42;
    auto bobAsset = std::make_shared<ScriptableSaveDataGeneric<Profile>>();
    auto settings = GameSaverBase::Settings();
    settings->EditorSetSaveOverride(saveAsset);
    settings->EditorSetProfileOverrides(std::vector<ProfileOverride>{{"Bob", bobAsset}});
    // A marker value: if saving through an override set the key, the check further down would find
    // another number.
    JsonSaver::SetEncryptionKey(1234);

    EXPECT_EQ(TestSaver::Save(), saveAsset->SaveObject());
    EXPECT_EQ(TestSaver::Save()->score, 42);
    TestSaver::SaveChanged();
    // With an override, saving marks the asset as changed in place of writing a file.
    EXPECT_TRUE(saveAsset->IsDirty());
    EXPECT_EQ(TestSaver::GetProfile("Bob"), bobAsset->SaveObject());
    TestSaver::SaveProfile("Bob");
    EXPECT_TRUE(bobAsset->IsDirty());
    EXPECT_EQ(JsonSaver::EncryptionKey(), 1234);  // overrides never set the key
    EXPECT_FALSE(std::filesystem::exists(Dir()));

    TestSaver::DeleteAllSaves();
    // Deleting empties the assets too; the next read makes a new record and stores it back in the
    // asset, as the checks below show.
    EXPECT_EQ(saveAsset->SaveObject(), nullptr);
    EXPECT_EQ(bobAsset->SaveObject(), nullptr);
    auto fresh = TestSaver::Save();
    EXPECT_EQ(fresh->score, 0);
    EXPECT_EQ(saveAsset->SaveObject(), fresh);
    EXPECT_FALSE(std::filesystem::exists(Dir()));

    // Outside the editor the same settings use the files.
    platform::App::SetEditor(false);
    GameSaverBase::ResetStaticState();
    // The override is set again after the reset, so the file that appears is due to the editor
    // switch and not to a missing override.
    GameSaverBase::Settings()->EditorSetSaveOverride(saveAsset);
    TestSaver::Save();
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST_F(GameSaverTest, ASaveOverrideOfAnotherTypeIsLoggedAndTouchesNoFile) {
    platform::App::SetEditor(true);
    // The asset holds a Profile where the save needs a Record. The caller still gets a usable
    // record, but it is not written to disk.
    GameSaverBase::Settings()->EditorSetSaveOverride(
        std::make_shared<ScriptableSaveDataGeneric<Profile>>());
    auto save = TestSaver::Save();
    ASSERT_TRUE(save);
    TestSaver::SaveChanged();
    EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Error, "save override"));
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(GameSaverTest, ANewEngineStartsThePackageAfresh) {
    // Changed in memory only, with no SaveChanged(), so the file still holds score 0.
    TestSaver::Save()->score = 3;
    {
        // While this engine lives, the saver works on state of its own, so the data path and the
        // development switch have to be set again.
        platform::Engine engine;  // a second run beside the first, on the same files
        platform::App::SetPersistentDataPath(DataDir());
        Development();
        // The record is read again from disk, where the first run wrote score 0.
        EXPECT_EQ(TestSaver::Save()->score, 0);
        // And deletion still reaches the pairing.
        TestSaver::DeleteAllSaves();
        EXPECT_EQ(std::filesystem::file_size(SaveFile()), 0u);
    }
    // The first run's record is its own.
    EXPECT_EQ(TestSaver::Save()->score, 3);
}

}  // namespace
