// The compact JSON writer and the text of save files (encodings, cipher).
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/serialization/json_read.h"
#include "platform/serialization/json_write.h"
#include "save/GameSaver/SaveText.h"
#include "save/SaveGame.h"

namespace {

using platform::WriteJsonText;
namespace text = Orvane::GameSaver::text;

// The writer's output is compared byte for byte, so the field order and the absence of spaces are
// part of the expectation.
const char* kFirstRun =
    R"({"TutorialCompleted":false,"CurrLevelIndex":0,"CurrLevelView":1,"ChoosenDance":0,)"
    R"("CurrencyDatas":[],"SellableDatas":[]})";
const char* kLater =
    R"({"TutorialCompleted":true,"CurrLevelIndex":4,"CurrLevelView":5,"ChoosenDance":2,)"
    R"("CurrencyDatas":[{"Type":0,"Value":37}],"SellableDatas":[{"Id":2,"Have":true}]})";

TEST(JsonWriteTest, GameRecordTexts) {
    EXPECT_EQ(WriteJsonText(SaveGame{}), kFirstRun);
    SaveGame later;
    later.TutorialCompleted = true;
    later.CurrLevelIndex = 4;
    later.CurrLevelView = 5;
    later.ChoosenDance = 2;
    later.CurrencyDatas.push_back(CurrencyData(CurrencyType::Nuts));
    later.CurrencyDatas[0].Value = 37;
    later.SellableDatas.push_back(SellableData(2));
    later.SellableDatas[0].Have = true;
    EXPECT_EQ(WriteJsonText(later), kLater);
}

// A record with the value types that are easy to get wrong in text. The same Reflect serves
// writing and reading, and its call order is the order of the keys.
struct Mixed {
    std::string name;
    int64_t big = 0;
    // Must be written as the number 255; a plain stream insertion would print uint8_t as a
    // character.
    uint8_t small = 0;
    float f = 0;
    double d = 0;
    std::vector<std::vector<int>> grid;
    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("big", big);
        v("small", small);
        v("f", f);
        v("d", d);
        v("grid", grid);
    }
};

TEST(JsonWriteTest, StringsAreEscapedAsJsonRequires) {
    struct Case {
        std::string in, out;
    };
    // The slash stays unescaped. The control characters have an explicit length because the last
    // is a NUL. "a\xff" and "b" are separate literals since the b would otherwise be taken as
    // another hex digit. ED A0 80 would encode a surrogate, which UTF-8 forbids, so each of its
    // three bytes is replaced by itself.
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"q\"b\\s/", R"("q\"b\\s/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
        {"ünï €𝄞", "\"ünï €𝄞\""},
        // Broken UTF-8 would not read back; it becomes U+FFFD.
        {"a\xff"
         "b\xc3",
         "\"a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\""},
        {"\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        std::string out;
        platform::AppendJsonString(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
        // The parser also rejects invalid UTF-8, so this proves that the replacements left
        // readable text.
        EXPECT_TRUE(nlohmann::json::accept(out)) << out;
    }
}

TEST(JsonWriteTest, NumbersAndNestedListsReadBack) {
    // Takes the extremes: the lowest int64 and the highest uint8. 0.1f has to appear as 0.1 and
    // not with the digits it gains as a double, and must still read back as the same float.
    Mixed m{"n", std::numeric_limits<int64_t>::min(), 255, 0.1f, 1e300, {{1, -2}, {}, {3}}};
    std::string json = WriteJsonText(m);
    EXPECT_EQ(json, R"({"name":"n","big":-9223372036854775808,"small":255,"f":0.1,"d":1e+300,)"
                    R"("grid":[[1,-2],[],[3]]})");
    Mixed back;
    platform::JsonReader reader;
    ASSERT_TRUE(platform::ReadJson(reader, nlohmann::json::parse(json), back)) << reader.error();
    EXPECT_EQ(back.big, m.big);
    EXPECT_EQ(back.f, m.f);
    EXPECT_EQ(back.d, m.d);
    EXPECT_EQ(back.grid, m.grid);

    std::string whole;
    // With true as the last argument a whole number keeps its ".0".
    platform::AppendJsonFloat(whole, 2.0, true);
    EXPECT_EQ(whole, "2.0");
}

// Expands UTF-8 into UTF-16 code units, the form the cipher works on. It uses EXPECT because
// ASSERT cannot be used in a function that returns a value.
std::u16string Units(std::string_view utf8) {
    std::u16string out;
    size_t offset = 0;
    EXPECT_TRUE(text::DecodeUtf8(utf8, out, offset));
    return out;
}

TEST(SaveTextTest, ByteOrderMarkSelectsTheEncoding) {
    const std::string json = kFirstRun;
    // Both strings start with their mark, and the loop then adds each unit in both byte orders:
    // '{' becomes 7B 00 in le and 00 7B in be.
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    for (char16_t u : Units(json)) {
        le += static_cast<char>(u & 0xFF);
        le += static_cast<char>(u >> 8);
        be += static_cast<char>(u >> 8);
        be += static_cast<char>(u & 0xFF);
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"utf-8", json},
                          {"utf-8 bom", "\xEF\xBB\xBF" + json},
                          {"utf-16 le", le},
                          {"utf-16 be", be}};
    for (const Case& c : cases) {
        std::string plain, error;
        ASSERT_TRUE(text::DecodeFileText(c.bytes, 0, plain, error)) << c.name << ": " << error;
        EXPECT_EQ(plain, json) << c.name;
    }
    std::string plain, error;
    // One byte after the mark is only half a unit. In the next check C3 needs a continuation byte
    // from 80 to BF, and '(' is 28, so broken UTF-8 fails with a key as well.
    EXPECT_FALSE(text::DecodeFileText("\xFF\xFE{", 0, plain, error));
    EXPECT_FALSE(text::DecodeFileText("\xC3(", 7, plain, error));
}

TEST(SaveTextTest, CipherWorksOnCodeUnits) {
    // '{' is U+007B: with key 0x1234 it becomes U+124F, three bytes of UTF-8.
    EXPECT_EQ(text::EncodeFileText("{", 0x1234), "\xE1\x89\x8F");
    // The high half of the key never matters.
    EXPECT_EQ(text::EncodeFileText(kLater, 0x1234), text::EncodeFileText(kLater, 0x71231234));
    // A code unit count is kept: a character outside the BMP is two units, each XORed.
    std::string plain, error;
    // U+1D11E is the pair D834 DD1E, which the key turns into D8CB DDE1. XORing the whole code
    // point instead would give different bytes.
    std::string bytes = text::EncodeFileText("x𝄞", 0x00FF);
    ASSERT_TRUE(text::DecodeFileText(bytes, 0x00FF, plain, error));
    EXPECT_EQ(plain, "x𝄞");
}

// XOR can turn an ordinary character into half a surrogate pair, so the file encoding has to store
// and read such units, which strict UTF-8 refuses.
TEST(SaveTextTest, EveryKeyRoundTripsIncludingLoneSurrogates) {
    // The sample ends with U+FEFF to show that this character survives when it is text and not a
    // leading mark.
    const std::string sample = std::string(kLater) + "\"ünï €𝄞\"\xEF\xBB\xBF";
    // Every value of the low 16 bits, which is all the cipher sees.
    for (int key = 1; key <= 0xFFFF; ++key) {
        std::string bytes = text::EncodeFileText(sample, key);
        std::string plain, error;
        ASSERT_TRUE(text::DecodeFileText(bytes, key, plain, error)) << key << ": " << error;
        ASSERT_EQ(plain, sample) << "key " << key;
    }
    // 0xD87B turns '{' into U+D800, a lone surrogate, stored as ED A0 80.
    EXPECT_EQ(text::EncodeFileText("{", 0xD87B), "\xED\xA0\x80");
    // 0xFE84 turns '{' into U+FEFF, which must not be taken for a byte-order mark.
    EXPECT_EQ(text::EncodeFileText("{}", 0xFE84).substr(0, 6), "\xEF\xBB\xBF\xEF\xBB\xBF");
}

}  // namespace
