// The file layer: keys, empty and missing files, reading rules and crash-safe writes.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/core/engine.h"
#include "save/GameSaver/JsonSaver.h"
#include "save/GameSaver/SaveRead.h"
#include "save/GameSaver/SaveText.h"
#include "save/SaveGame.h"
#include "save_fixture.h"

namespace {

using Orvane::GameSaver::JsonSaver;
using Orvane::GameSaver::SaveFileError;
namespace files = Orvane::GameSaver::files;
using save_test::ReadBytes;
using save_test::WriteBytes;

using save_test::kFirstRun;
using save_test::kLater;

// Write and Read set the key before each call because it stays set in the current engine. A test
// that calls JsonSaver directly therefore has to set the key itself, or it runs with whatever the
// last call left.
class JsonSaverTest : public save_test::SaveFixture {
  protected:
    std::string Dir() const { return (DataDir() / "saves").string(); }
    std::string File() const { return Dir() + "/S.json"; }
    // A null record is passed straight on, which is how the tests save "nothing". The key stays in
    // effect after the call.
    void Write(const SaveGame* record, int key) {
        JsonSaver::SetEncryptionKey(key);
        JsonSaver::SaveToJson(record, Dir(), "S");
    }
    // Gives null when there is nothing to read and throws SaveFileError when the text does not
    // read as a record, so callers test the pointer before using it.
    std::shared_ptr<SaveGame> Read(int key) {
        JsonSaver::SetEncryptionKey(key);
        return JsonSaver::LoadJson<SaveGame>(Dir(), "S");
    }
    // Has to stay in step with kLater, since a plain save of this record is compared with that
    // text byte for byte. The entry constructors take only the type or the id, so Value and Have
    // are set afterwards.
    static SaveGame Later() {
        SaveGame s;
        s.TutorialCompleted = true;
        s.CurrLevelIndex = 4;
        s.CurrLevelView = 5;
        s.ChoosenDance = 2;
        s.CurrencyDatas = {CurrencyData(CurrencyType::Nuts)};
        s.CurrencyDatas[0].Value = 37;
        s.SellableDatas = {SellableData(2)};
        s.SellableDatas[0].Have = true;
        return s;
    }
};

// The file is plain exactly when the low 16 bits of the key are zero. 65536 * 7 is 0x70000 and
// -65536 is 0xFFFF0000, so both write the JSON itself, while -1 has the low half 0xFFFF and hides
// it.
TEST_F(JsonSaverTest, KeysDecideTheFileText) {
    const SaveGame later = Later();
    const int k = 0x2F5A3C17;
    struct Case {
        const char* name;
        int key;
        bool plain;  // the file holds the JSON text itself
    };
    const Case cases[] = {{"key 0", 0, true},
                          {"multiple of 65536", 65536 * 7, true},
                          {"negative multiple", -65536, true},
                          {"key k", k, false},
                          {"key 0xD87B", 0xD87B, false},
                          {"key -1", -1, false}};
    for (const Case& c : cases) {
        Write(&later, c.key);
        const std::string bytes = ReadBytes(File());
        if (c.plain)
            EXPECT_EQ(bytes, kLater) << c.name;
        else
            EXPECT_EQ(bytes.find("TutorialCompleted"), std::string::npos) << c.name;
        // None of these keys makes the text start with a byte-order mark; a plain file begins
        // directly with its opening brace.
        EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << c.name;
        auto back = Read(c.key);
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(*back, later) << c.name;
    }
    // Adding 65536 changes only the high half (0x2F5A3C17 becomes 0x2F5B3C17). The low half stays
    // 0x3C17, so both files must be identical.
    Write(&later, k);
    const std::string withK = ReadBytes(File());
    Write(&later, k + 65536);
    EXPECT_EQ(ReadBytes(File()), withK);
    EXPECT_NE(withK, kLater);
}

// The key belongs to the engine that set it: a run made beside this one starts without it and
// leaves it as it was.
TEST_F(JsonSaverTest, AnotherEngineHasAKeyOfItsOwn) {
    JsonSaver::SetEncryptionKey(1234);
    {
        // The new engine is the current one until this block ends, so the static calls here reach
        // its key. Once it is destroyed, the same calls reach the fixture's engine again and find
        // 1234.
        platform::Engine other;
        EXPECT_EQ(JsonSaver::EncryptionKey(), 0);
        JsonSaver::SetEncryptionKey(99);
    }
    EXPECT_EQ(JsonSaver::EncryptionKey(), 1234);
}

TEST_F(JsonSaverTest, AWrongKeyFailsToParseAndLeavesTheFile) {
    const SaveGame later = Later();
    const int k = 0x2F5A3C17;
    // Each wrong key spoils the very first character. The low half of k is 0x3C17, so '{' (0x7B)
    // is stored as U+3C6C. Key 0 reads it unchanged, k ^ 1 turns it into 'z' (0x7A), and 0xD87B
    // turns it into U+E417. No JSON text starts with any of these.
    for (int wrong : {0, k ^ 1, 0x0000D87B}) {
        Write(&later, k);
        const std::string bytes = ReadBytes(File());
        EXPECT_THROW(Read(wrong), SaveFileError) << wrong;
        // A failed load must not change the file, or a later read with the right key would have
        // nothing left to recover.
        EXPECT_EQ(ReadBytes(File()), bytes);
    }
    // A plain file read with a key fails too.
    Write(&later, 0);
    // With a key the reader XORs even plain text, so '{' arrives at the parser as U+3C6C.
    EXPECT_THROW(Read(k), SaveFileError);
}

// Null is stored as zero bytes and zero bytes load as null. The key plays no part because there
// are no characters to XOR.
TEST_F(JsonSaverTest, NothingIsAnEmptyFileAndAnEmptyFileIsNothing) {
    for (int key : {0, 0x2F5A3C17}) {
        Write(nullptr, key);
        // Asserted, not just expected, because file_size throws when the file is missing.
        ASSERT_TRUE(std::filesystem::exists(File()));
        EXPECT_EQ(std::filesystem::file_size(File()), 0u);
        EXPECT_EQ(Read(key), nullptr);
    }
}

// Loading from a folder that does not exist is an ordinary "no save" and has no side effects.
// Saving creates both missing levels, a and b.
TEST_F(JsonSaverTest, MissingDirectoryReadsNothingAndSavingCreatesIt) {
    const std::string deep = (DataDir() / "a" / "b").string();
    JsonSaver::SetEncryptionKey(0);
    EXPECT_EQ(JsonSaver::LoadJson<SaveGame>(deep, "S"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(deep));
    SaveGame record;
    JsonSaver::SaveToJson(&record, deep, "S");
    EXPECT_EQ(ReadBytes(deep + "/S.json"), kFirstRun);
}

// Each text is loaded and saved again over the same file, so the rewritten text shows what every
// field held after the read.
TEST_F(JsonSaverTest, ReadingRules) {
    struct Case {
        const char* name;
        std::string text;
        std::string writtenBack;  // the record written again
    };
    // Absent fields keep their defaults, which is why CurrLevelView comes back as 1 and not 0.
    // Duplicate entries are neither merged nor dropped and keep their order. A byte-order mark is
    // skipped on reading and not written back.
    const Case cases[] = {
        {"the later example", kLater, kLater},
        {"no lists", R"({"TutorialCompleted":true,"CurrLevelIndex":3})",
         R"({"TutorialCompleted":true,"CurrLevelIndex":3,"CurrLevelView":1,"ChoosenDance":0,)"
         R"("CurrencyDatas":[],"SellableDatas":[]})"},
        {"empty object", "{}", kFirstRun},
        {"unknown keys and spaces", " { \"Other\" : [1, {}], \"ChoosenDance\" : 0 }\n", kFirstRun},
        {"duplicate entries",
         R"({"TutorialCompleted":false,"CurrLevelIndex":0,"CurrLevelView":1,"ChoosenDance":0,)"
         R"("CurrencyDatas":[{"Type":0,"Value":5},{"Type":0,"Value":9}],)"
         R"("SellableDatas":[{"Id":1,"Have":true},{"Id":1,"Have":false}]})",
         R"({"TutorialCompleted":false,"CurrLevelIndex":0,"CurrLevelView":1,"ChoosenDance":0,)"
         R"("CurrencyDatas":[{"Type":0,"Value":5},{"Type":0,"Value":9}],)"
         R"("SellableDatas":[{"Id":1,"Have":true},{"Id":1,"Have":false}]})"},
        {"utf-8 byte-order mark", "\xEF\xBB\xBF" + kLater, kLater},
    };
    for (const Case& c : cases) {
        WriteBytes(File(), c.text);
        auto record = Read(0);
        ASSERT_TRUE(record) << c.name;
        Write(record.get(), 0);
        EXPECT_EQ(ReadBytes(File()), c.writtenBack) << c.name;
    }
}

TEST_F(JsonSaverTest, FilesThatDoNotReadAsTheRecordRaiseTheError) {
    // "null" is valid JSON but no object, so it is an error, unlike an empty file. 99999999999 is
    // above the int limit of 2147483647, and 1e999 is beyond a double. The last text is a UTF-16
    // mark followed by one byte, which is half a code unit.
    const std::string bad[] = {
        "{",
        "[1,2]",
        "null",
        "{\"CurrLevelIndex\":\"4\"}",
        "{\"CurrLevelIndex\":1.5}",
        "{\"CurrLevelIndex\":99999999999}",
        "{\"CurrencyDatas\":{}}",
        "{\"TutorialCompleted\":1}",
        "{\"CurrLevelIndex\":1e999}",
        "\xFF\xFE{",
    };
    for (const std::string& text : bad) {
        WriteBytes(File(), text);
        // Caught by hand because the path inside the error is checked too; EXPECT_THROW would look
        // at the type alone.
        try {
            Read(0);
            ADD_FAILURE() << "read: " << text;
        } catch (const SaveFileError& e) {
            EXPECT_EQ(e.path(), File());
        }
    }
}

// A save goes to a temporary file that then replaces the old one. Failing between the two steps
// must leave the old bytes, remove the temporary file and report the error.
TEST_F(JsonSaverTest, AFailureBeforeTheRenameKeepsTheOldSave) {
    const SaveGame later = Later();
    for (int key : {0, 0x2F5A3C17}) {
        Write(&later, key);
        const std::string before = ReadBytes(File());
        std::string tempSeen;
        // The hook runs once the temporary file is written and before the rename. A nonzero errno
        // value returned from it is treated as a failure of the save.
        files::SetBeforeReplaceHook([&](const std::string& temp) {
            tempSeen = temp;
            // The new bytes are complete in the temporary file when the failure strikes.
            EXPECT_EQ(std::filesystem::file_size(temp),
                      Orvane::GameSaver::text::EncodeFileText(kFirstRun, key).size());
            return ENOSPC;
        });
        SaveGame fresh;
        try {
            Write(&fresh, key);
            ADD_FAILURE() << "the failed write was reported as success";
        } catch (const std::filesystem::filesystem_error& e) {
            EXPECT_EQ(e.code(), std::errc::no_space_on_device);
        }
        // Cleared before the next save, which would otherwise fail as well, and before tempSeen,
        // which the lambda holds by reference, goes out of scope.
        files::SetBeforeReplaceHook(nullptr);
        EXPECT_EQ(ReadBytes(File()), before);
        EXPECT_FALSE(std::filesystem::exists(tempSeen));
        // The null check comes first because the next line dereferences the result.
        ASSERT_TRUE(Read(key));
        EXPECT_EQ(*Read(key), later);
    }
    // One file stays in the directory: the save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir()),
                            std::filesystem::directory_iterator()),
              1);
}

// These errors keep their own types and are not turned into SaveFileError. The name with a NUL in
// it is given the explicit length 3, as the string would otherwise end after "a".
TEST_F(JsonSaverTest, FileSystemErrorsReachTheCaller) {
    // A directory where the file should be: neither read nor write can succeed.
    std::filesystem::create_directories(File());
    JsonSaver::SetEncryptionKey(0);
    EXPECT_THROW(JsonSaver::LoadJson<SaveGame>(Dir(), "S"), std::filesystem::filesystem_error);
    SaveGame record;
    EXPECT_THROW(JsonSaver::SaveToJson(&record, Dir(), "S"), std::filesystem::filesystem_error);
    // A path part that cannot be a path.
    EXPECT_THROW(JsonSaver::SaveToJson(&record, Dir(), std::string("a\0b", 3)),
                 std::invalid_argument);
}

}  // namespace

namespace {

// Runs the save reader and the whole-document reader on the same text and requires the same
// result, error message included. Only records given by position may differ: ReadJson accepts them
// and ReadSaveText refuses them.
TEST(SaveReadTest, ListsAreReadAsTheyComeWithTheDocumentReadersResult) {
    struct Case {
        const char* name;
        std::string text;
        std::string record;      // written back, or "error: <message>"
        bool asDocument = true;  // false: a positional record, which only saves refuse
    };
    // The middle of a written record that these cases leave at its defaults.
    const std::string tail = R"("CurrLevelView":1,"ChoosenDance":0,"CurrencyDatas":[],)";
    const Case cases[] = {
        {"a later key replaces an earlier list",
         R"({"SellableDatas":[{"Id":1}],"SellableDatas":[{"Id":2,"Have":true}]})",
         R"({"TutorialCompleted":false,"CurrLevelIndex":0,)" + tail +
             R"("SellableDatas":[{"Id":2,"Have":true}]})"},
        {"a later value that is no list replaces the list",
         R"({"SellableDatas":[{"Id":1}],"SellableDatas":5})",
         "error: f: field 'SellableDatas': expected an array, found number"},
        {"a later list replaces a value that was no list",
         R"({"SellableDatas":5,"SellableDatas":[]})",
         R"({"TutorialCompleted":false,"CurrLevelIndex":0,)" + tail + R"("SellableDatas":[]})"},
        {"unknown keys are skipped, however large",
         R"({"Other":[[1,2,{"a":[3]}],{"b":4}],"CurrLevelIndex":7})",
         R"({"TutorialCompleted":false,"CurrLevelIndex":7,)" + tail + R"("SellableDatas":[]})"},
        {"the first bad element is named", R"({"SellableDatas":[{"Id":1},{"Id":"two"},{"Id":[]}]})",
         "error: f: field 'SellableDatas[1].Id': expected a number, found string"},
        {"errors come in declaration order, not text order",
         R"({"SellableDatas":[{"Have":1}],"TutorialCompleted":"yes"})",
         "error: f: field 'TutorialCompleted': expected true or false, found string"},
        {"an element that is no object", R"({"CurrencyDatas":[{"Type":0},7]})",
         "error: f: field 'CurrencyDatas[1]': expected an object, found number"},
        {"an element given by position", R"({"CurrencyDatas":[{"Type":0},[0,5]]})",
         "error: f: field 'CurrencyDatas[1]': expected an object with named fields, found a list "
         "of values",
         false},
        {"a record given by position", "[true,1,1,0,[],[]]",
         "error: f: expected an object with named fields, found a list of values", false},
        {"a number", "3", "error: f: expected an object, found number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveGame streamed, whole;
        // One reader for each route, since a reader keeps its error. Both are named "f", so their
        // messages, which begin with that name, can be compared directly.
        platform::JsonReader a("f"), b("f");
        const bool ok = Orvane::GameSaver::ReadSaveText(a, c.text, streamed);
        const bool wholeOk = platform::ReadJson(b, nlohmann::json::parse(c.text), whole);
        if (c.asDocument) {
            EXPECT_EQ(ok, wholeOk);
            EXPECT_EQ(a.error(), b.error());
        } else {
            EXPECT_TRUE(wholeOk) << "an asset file may use the short form";
        }
        if (ok) {
            EXPECT_EQ(streamed, whole);
            EXPECT_EQ(platform::WriteJsonText(streamed), c.record);
        } else {
            // The expected text carries the "error: " prefix, so a case that succeeds when it
            // should fail, or the reverse, cannot match by accident.
            EXPECT_EQ("error: " + a.error(), c.record);
        }
    }
    SaveGame ignored;
    platform::JsonReader r("f");
    // Text that breaks off is not reported through the return value and the reader's error: the
    // parser's exception reaches the caller.
    EXPECT_THROW(Orvane::GameSaver::ReadSaveText(r, R"({"SellableDatas":[{"Id":1})", ignored),
                 nlohmann::json::parse_error);
}

}  // namespace
