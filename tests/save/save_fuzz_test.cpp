// Damaged save files: truncated, random and mutated variants of real saves either read to a
// record or raise the package's error; nothing else (no crash, no other exception).
#include <gtest/gtest.h>

#include <random>

#include "save/GameSaver/JsonSaver.h"
#include "save/GameSaver/SaveText.h"
#include "save/SaveGame.h"
#include "save_fixture.h"

namespace {

using Orvane::GameSaver::JsonSaver;
using Orvane::GameSaver::SaveFileError;
namespace text = Orvane::GameSaver::text;

// A record with lists long enough for truncation and edits to land deep inside them. Values run
// from -5 and 995 up to 8995, so a negative number is covered, and Have is true for the 17 ids
// divisible by 3.
SaveGame BigRecord() {
    SaveGame s;
    s.TutorialCompleted = true;
    s.CurrLevelIndex = 17;
    s.CurrLevelView = 123;
    s.ChoosenDance = 3;
    for (int i = 0; i < 10; ++i) {
        s.CurrencyDatas.emplace_back(static_cast<CurrencyType>(i));
        s.CurrencyDatas.back().Value = -5 + i * 1000;
    }
    for (int i = 0; i < 50; ++i) {
        s.SellableDatas.emplace_back(i);
        s.SellableDatas.back().Have = i % 3 == 0;
    }
    return s;
}

class SaveFuzzTest : public save_test::SaveFixture {
  protected:
    std::string Dir() const { return (DataDir() / "fuzz").string(); }

    /// Reads `bytes` as a save file under `key`; a record that reads must also write and
    /// read back to itself.
    void Feed(const std::string& bytes, int key) {
        // LoadJson adds the extension itself, so the name "S" below finds this file. The key is
        // static state of JsonSaver and must be set before each load, because the bytes may have
        // been encoded under a different key than the last ones.
        save_test::WriteBytes(Dir() + "/S.json", bytes);
        JsonSaver::SetEncryptionKey(key);
        std::shared_ptr<SaveGame> record;
        try {
            // The count goes up only after the load has returned, so a throwing load is counted as
            // rejected and not as both. A load that returns a null record counts as read.
            record = JsonSaver::LoadJson<SaveGame>(Dir(), "S");
            ++read_;
        } catch (const SaveFileError& e) {
            ++rejected_;
            ExpectTheDocumentReader(bytes, key, nullptr, e.reason());
            return;
        } catch (const std::exception& e) {
            // FAIL() returns from the enclosing function, which therefore has to return void; the
            // checks below never see a half-finished load.
            FAIL() << "unexpected error: " << e.what();
        }
        ExpectTheDocumentReader(bytes, key, record.get(), "");
        if (!record)
            return;
        // The record is written with the same key it was read with. Comparing records instead of
        // bytes is deliberate: damaged input may hold odd spacing or order that a fresh write does
        // not reproduce.
        const std::string again = text::EncodeFileText(platform::WriteJsonText(*record), key);
        save_test::WriteBytes(Dir() + "/S.json", again);
        auto back = JsonSaver::LoadJson<SaveGame>(Dir(), "S");
        ASSERT_TRUE(back);
        ASSERT_EQ(*back, *record);
    }

    /// The save reader streams the record's lists; reading the whole parsed document must
    /// give the same record, or fail with the same reason.
    void ExpectTheDocumentReader(const std::string& bytes, int key, const SaveGame* record,
                                 const std::string& reason) {
        // If the text cannot be decoded, or decodes to nothing, there is no document to compare
        // with, so this check ends without a verdict.
        std::string plain, error;
        if (!text::DecodeFileText(bytes, key, plain, error) || plain.empty())
            return;
        nlohmann::json document;
        try {
            document = nlohmann::json::parse(plain);
        } catch (const nlohmann::json::exception&) {
            // Text that the JSON library refuses must have been refused by the streaming reader
            // too. rfind with position 0 tests for a prefix, since the rest of the reason may
            // vary.
            EXPECT_EQ(record, nullptr);
            EXPECT_EQ(reason.rfind("not valid JSON", 0), 0u) << reason;
            return;
        }
        SaveGame whole;
        // The reader puts its name before each message, while the exception's reason comes without
        // one. That is why "f: " is added to the reason before the two are compared.
        platform::JsonReader reader("f");
        if (platform::ReadJson(reader, document, whole)) {
            // This has to be the fatal form, because the next line dereferences the record.
            ASSERT_NE(record, nullptr) << reason;
            EXPECT_EQ(whole, *record);
        } else {
            EXPECT_EQ(record, nullptr);
            EXPECT_EQ(reader.error(), "f: " + reason);
        }
    }

    int read_ = 0;
    int rejected_ = 0;
};

// Each of the 3 keys is tried with 3 sources, giving 2700 edited files and 600 pieces of noise
// besides the truncations.
TEST_F(SaveFuzzTest, DamagedFilesReadOrRaiseThePackagesError) {
    SaveGame later;
    later.TutorialCompleted = true;
    later.CurrencyDatas.emplace_back(CurrencyType::Nuts);
    later.SellableDatas.emplace_back(2);
    const std::string sources[] = {platform::WriteJsonText(SaveGame{}),
                                   platform::WriteJsonText(later),
                                   platform::WriteJsonText(BigRecord())};
    // Key 0 covers files that are not enciphered. 0xD87B XORed with '{' (0x7B) gives 0xD800, a
    // surrogate code unit, the range the default key is tested to stay out of.
    const int keys[] = {0, 0x2F5A3C17, 0xD87B};
    // The fixed seed makes a failure repeatable with the same standard library; distributions may
    // give other values under another one.
    std::mt19937 random(20261223);
    // Gives 0 to n - 1. n must be at least 1, as n - 1 would wrap round for 0, so callers that
    // pass a size add 1 to it.
    auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    auto byte = [&] { return static_cast<char>(below(256)); };

    for (int key : keys) {
        for (const std::string& source : sources) {
            const std::string file = text::EncodeFileText(source, key);
            // The step keeps this to at most 200 prefixes whatever the size: a file of 1000 bytes
            // steps by 6 and gives 167 of them. The first is the empty file, and the full length
            // is not reached.
            for (size_t length = 0; length < file.size(); length += 1 + file.size() / 200)
                Feed(file.substr(0, length), key);
            for (int i = 0; i < 300; ++i) {
                std::string mutated = file;
                // One to four edits pile up on the same copy. The position may equal the size,
                // which is valid for the inserts but not for the edits that touch an existing
                // byte, hence their guards.
                for (int ops = 1 + static_cast<int>(below(4)); ops > 0; --ops) {
                    size_t at = below(mutated.size() + 1);
                    switch (below(5)) {
                        case 0:
                            mutated.insert(mutated.begin() + at, byte());
                            break;
                        case 1:
                            if (at < mutated.size())
                                mutated.erase(at, 1 + below(8));
                            break;
                        case 2:
                            if (at < mutated.size())
                                mutated[at] = static_cast<char>(mutated[at] ^ (1 << below(8)));
                            break;
                        case 3:
                            // The literal has 20 characters, so below(20) never picks its
                            // terminating zero. They are JSON punctuation, digits and letters of
                            // its literals, which break a plain file's structure more often than
                            // random bytes do.
                            if (at < mutated.size())
                                mutated[at] = "{}[],:\"0-9etrufalsn\\"[below(20)];
                            break;
                        default:
                            // Repeats a slice of 0 to 15 bytes somewhere else. substr returns its
                            // own copy, so inserting into the same string is fine.
                            mutated.insert(at,
                                           mutated.substr(below(mutated.size() + 1), below(16)));
                    }
                }
                Feed(mutated, key);
            }
        }
        for (int i = 0; i < 200; ++i) {
            std::string noise(below(64), '\0');
            for (char& c : noise)
                c = byte();
            // Some noise starts like a byte-order mark to reach the UTF-16 readers.
            if (i % 4 == 1)
                noise.insert(0, "\xFF\xFE");
            if (i % 4 == 2)
                noise.insert(0, "\xFE\xFF");
            // Of the 200 pieces, 50 start with the little-endian mark, 50 with the big-endian one,
            // and the other 100 have none added.
            Feed(noise, key);
        }
    }
    // Both outcomes occur, so the variants exercised the reader rather than one exit.
    EXPECT_GT(read_, 0);
    EXPECT_GT(rejected_, 0);
}

}  // namespace
