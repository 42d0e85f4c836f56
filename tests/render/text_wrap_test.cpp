// Wrapped text, laid out on the CPU: each line starts with its first word, sits where its
// alignment puts it, and a word that would end past the width goes to the next line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/gl/font.h"
#include "platform/ui/text.h"

using namespace platform;
using render::UiQuad;

namespace {

class TextWrap : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(font.Load(render::kDefaultFontPath, error)) << error;
    }
    float Advance(const std::string& s) {
        float w = 0;
        for (uint32_t c : render::DecodeUtf8(s))
            w += font.GetGlyph(c, kSize).advance;
        return w;
    }
    /// The quads grouped by line: a line starts where the quads step down by a line.
    std::vector<std::vector<UiQuad>> Lines(const std::string& text, float x, float width,
                                           TextAlignment a) {
        std::vector<std::vector<UiQuad>> lines;
        float step = font.LineHeight(kSize) * 0.5f;
        for (const UiQuad& q : render::LayoutText(font, text, kSize, x, 0, width, 1000, a, {})) {
            if (lines.empty() || q.y < lines.back().front().y - step)
                lines.emplace_back();
            lines.back().push_back(q);
        }
        return lines;
    }
    static constexpr int kSize = 40;
    render::Font font;
};

// Capital letters only, so every glyph has ink and no descender moves a quad off its line.
TEST_F(TextWrap, EachLineStartsWithItsWordWhereItsAlignmentPutsIt) {
    const std::vector<std::string> words = {"HOLD TO", "GRAB THE", "ROPE"};
    const std::string text = words[0] + " " + words[1] + " " + words[2];
    // Wide enough for the widest line but not for it and the next word.
    float width = std::max(Advance(words[0]), Advance(words[1])) + 8;
    ASSERT_LT(width, Advance(words[0] + " GRAB"));
    const float x = 50;
    struct Case {
        TextAlignment a;
        float share;  // of the room left on a line that goes before it
    };
    for (const Case& c :
         {Case{TextAlignment::UpperLeft, 0}, Case{TextAlignment::UpperCenter, 0.5f},
          Case{TextAlignment::UpperRight, 1}, Case{TextAlignment::LowerCenter, 0.5f},
          Case{TextAlignment::MiddleRight, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.a));
        auto lines = Lines(text, x, width, c.a);
        ASSERT_EQ(lines.size(), 3u);
        for (size_t l = 0; l < lines.size(); ++l) {
            SCOPED_TRACE(words[l]);
            std::string ink = words[l];
            ink.erase(std::remove(ink.begin(), ink.end(), ' '), ink.end());
            ASSERT_EQ(lines[l].size(), ink.size());
            float pen = std::round(x + (width - Advance(words[l])) * c.share);
            const auto& first = font.GetGlyph(static_cast<uint32_t>(ink[0]), kSize);
            EXPECT_EQ(lines[l].front().x, pen + static_cast<float>(first.left));
            const auto& last = font.GetGlyph(static_cast<uint32_t>(ink.back()), kSize);
            EXPECT_NEAR(lines[l].back().x - static_cast<float>(last.left) + last.advance,
                        pen + Advance(words[l]), 0.01f);
        }
    }
}

// The edge is where a glyph ends: a word whose last glyph reaches exactly to the width stays,
// one whose last glyph would end a little past it moves down whole.
TEST_F(TextWrap, AWordEndingPastTheWidthMovesDownWhole) {
    const float full = Advance("AB CD");
    struct Case {
        float width;
        std::vector<size_t> quadsPerLine;
    };
    for (const Case& c : {Case{full, {4}}, Case{full + 20, {4}},
                          Case{full - font.GetGlyph('D', kSize).advance * 0.5f, {2, 2}},
                          Case{Advance("AB C") + 1, {2, 2}}, Case{Advance("AB") + 1, {2, 2}}}) {
        SCOPED_TRACE(c.width);
        auto lines = Lines("AB CD", 0, c.width, TextAlignment::UpperLeft);
        std::vector<size_t> counts;
        for (const auto& l : lines)
            counts.push_back(l.size());
        EXPECT_EQ(counts, c.quadsPerLine);
        if (lines.size() == 2) {
            EXPECT_EQ(lines[1].front().x, static_cast<float>(font.GetGlyph('C', kSize).left));
            // Set right, the moved word still ends at the edge, its start counted too.
            auto right = Lines("AB CD", 0, c.width, TextAlignment::UpperRight);
            ASSERT_EQ(right.size(), 2u);
            const auto& d = font.GetGlyph('D', kSize);
            EXPECT_NEAR(right[1].back().x - static_cast<float>(d.left) + d.advance,
                        std::round(c.width - Advance("CD")) + Advance("CD"), 0.01f);
        }
    }
}

}  // namespace
