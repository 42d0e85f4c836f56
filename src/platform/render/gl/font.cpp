/*
 * Turns UTF-8 text into textured quads, rendering glyphs with FreeType into one shared atlas the
 * first time they are asked for. LayoutText decodes the text, breaks it into lines by glyph
 * advance, then places a quad per visible glyph; GetGlyph caches each result by size and code
 * point. A font must be loaded first: until then glyphs are blank and layout returns nothing. The
 * FreeType face holds one pixel size at a time, so SetSize has to run before metrics are read or a
 * glyph is loaded. The atlas version rises whenever the pixels change, which tells a holder of a
 * copy that it is out of date.
 */
#include "platform/render/gl/font.h"

#include <ft2build.h>  // FreeType's own include scheme needs this first
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/ui/text.h"

namespace platform::render {

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // The lead byte gives the number of continuation bytes. A stray continuation byte or an
        // invalid lead gives -1 and becomes U+FFFD; stepping on by one byte lets decoding pick up
        // again at the next valid lead.
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F,
        // so cp goes 2, then 130, then 0x20AC.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        // The last continuation byte must lie inside the text, so a sequence cut off at the end
        // counts as malformed.
        bool ok = i + static_cast<size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = s[i + static_cast<size_t>(k)];
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // C0 80, for example, decodes to 0, below the two-byte minimum of 0x80, and is rejected.
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face belongs to the library, so it is released first. The null checks cover a Load that
    // stopped half way.
    ~Face() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

Font::Font() : atlas_(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {}
Font::~Font() = default;

bool Font::loaded() const {
    return face_ && face_->face;
}

// The new face is built aside and swapped in only once it has opened, so a failed Load leaves the
// current font working. Cached glyphs and atlas pixels belong to the old face and go with it; size
// 0 lies outside the clamped range, which forces the next SetSize through.
bool Font::Load(const std::string& path, std::string& error) {
    auto f = std::make_unique<Face>();
    if (FT_Init_FreeType(&f->library)) {
        error = "cannot start FreeType";
        return false;
    }
    if (FT_New_Face(f->library, path.c_str(), 0, &f->face)) {
        error = "cannot read the font " + path + " (install fonts-dejavu-core)";
        return false;
    }
    face_ = std::move(f);
    currentSize_ = 0;
    glyphs_.clear();
    ClearAtlas();
    return true;
}

// Needs a loaded face. A width of 0 tells FreeType to use the height for both.
void Font::SetSize(int px) {
    if (px != currentSize_) {
        FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(px));
        currentSize_ = px;
    }
}

float Font::LineHeight(int px) {
    if (!loaded())
        return static_cast<float>(px);
    SetSize(std::clamp(px, 4, 256));
    // FreeType metrics are in 1/64 pixel, so 1216 means 19 pixels. The size is clamped as in
    // GetGlyph, so line spacing and glyphs agree.
    return static_cast<float>(face_->face->size->metrics.height) / 64.0f;
}

float Font::Ascender(int px) {
    if (!loaded())
        return static_cast<float>(px);
    SetSize(std::clamp(px, 4, 256));
    return static_cast<float>(face_->face->size->metrics.ascender) / 64.0f;
}

void Font::ClearAtlas() {
    std::fill(atlas_.begin(), atlas_.end(), 0);
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    ++atlasVersion_;
}

// Fills shelves from left to right, each as tall as its tallest glyph, with one empty texel
// between neighbours. After a 10 by 12 glyph at (1, 1) the next goes to x = 12, and a new shelf
// would start at y = 14. False means no room is left, or that the glyph would not fit even an
// empty atlas.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize)
        return false;
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize)
        return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// The returned reference points into the cache, which a full atlas or a Load clears, so use it
// before asking for another glyph.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    static const Glyph kNone{};
    if (!loaded())
        return kNone;
    int px = std::clamp(pixelSize, 4, 256);
    // Size in the upper half, code point in the lower, so the same character at two sizes has two
    // entries.
    uint64_t key = (static_cast<uint64_t>(px) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return it->second;
    SetSize(px);
    FT_Face face = face_->face;
    Glyph g;
    // If loading fails, the blank glyph is still cached and not tried again. A space has no bitmap
    // but keeps its advance.
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        int x = 0, y = 0;
        if (g.width > 0 && g.height > 0) {
            if (!Place(g.width, g.height, x, y)) {
                // Full: start the atlas over; glyphs of this frame are placed again as asked.
                glyphs_.clear();
                ClearAtlas();
                // Failing on an empty atlas means the glyph is too big for it; a blank one is
                // cached so that the atlas is not cleared again for the same glyph.
                if (!Place(g.width, g.height, x, y))
                    return glyphs_[key] = Glyph{};
            }
            // Source rows are pitch bytes apart, which may be more than the width.
            for (int row = 0; row < g.height; ++row)
                for (int col = 0; col < g.width; ++col)
                    atlas_[static_cast<size_t>(y + row) * kAtlasSize +
                           static_cast<size_t>(x + col)] = bm.buffer[row * bm.pitch + col];
            float inv = 1.0f / kAtlasSize;
            g.u0 = static_cast<float>(x) * inv;
            g.v0 = static_cast<float>(y) * inv;
            g.u1 = static_cast<float>(x + g.width) * inv;
            g.v1 = static_cast<float>(y + g.height) * inv;
            ++atlasVersion_;
        }
    }
    return glyphs_[key] = g;
}

std::vector<UiQuad> LayoutText(Font& font, const std::string& text, int pixelSize, float x, float y,
                               float width, float height, TextAlignment alignment, Color color) {
    std::vector<UiQuad> out;
    if (!font.loaded() || text.empty())
        return out;
    std::vector<uint32_t> cps = DecodeUtf8(text);
    // Lines as ranges of code points, wrapped at the last space that keeps them inside.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    size_t start = 0, lastSpace = SIZE_MAX;
    float pen = 0, widthAtSpace = 0;
    // Running one past the end closes the last line the way a newline does; text ending in a
    // newline therefore gets an empty last line.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            lines.push_back({start, i, pen});
            start = i + 1;
            pen = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (cps[i] == '\r')
            continue;
        float adv = font.GetGlyph(cps[i], pixelSize).advance;
        if (cps[i] == ' ') {
            lastSpace = i;
            // The width is taken before the space is added, so a line broken here is aligned
            // without its trailing space.
            widthAtSpace = pen;
        } else if (pen + adv > width + 0.5f && lastSpace != SIZE_MAX && width > 0) {
            // With advances of 10 and a width of 65, "abc def" overflows at f: the line "abc"
            // closes at width 30, and the pen restarts at 20 for "de" before f is added. A word
            // with no space before it on its line is not broken and runs past the edge.
            lines.push_back({start, lastSpace, widthAtSpace});
            start = lastSpace + 1;
            lastSpace = SIZE_MAX;
            pen = 0;
            for (size_t k = start; k < i; ++k)
                pen += font.GetGlyph(cps[k], pixelSize).advance;
        }
        pen += adv;
    }
    float lineHeight = font.LineHeight(pixelSize);
    float ascender = font.Ascender(pixelSize);
    float total = lineHeight * static_cast<float>(lines.size());
    int a = static_cast<int>(alignment);
    // Alignment counts along rows of three: 5 gives column 2 and row 1, right and middle.
    int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = y + height;           // pixels, +y up
    // Centres the block: 40 pixels of lines in a height of 100 start at y + 70 and end at y + 30.
    if (row == 1)
        top = y + (height + total) * 0.5f;
    else if (row == 2)
        top = y + total;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float lineX = x;
        if (column == 1)
            lineX = x + (width - l.width) * 0.5f;
        else if (column == 2)
            lineX = x + width - l.width;
        float baseline = top - ascender - lineHeight * static_cast<float>(li);
        float penX = std::round(lineX);
        for (size_t i = l.begin; i < l.end; ++i) {
            if (cps[i] == '\r')
                continue;
            const Font::Glyph& g = font.GetGlyph(cps[i], pixelSize);
            if (g.width > 0 && g.height > 0) {
                UiQuad q;
                q.x = penX + static_cast<float>(g.left);
                // The glyph's top is measured up from the baseline, so top minus height is its
                // lower edge: a top of 8 and a height of 12 reach 4 pixels below. Whole-pixel
                // baselines keep the rows of texels aligned with the screen.
                q.y = std::round(baseline) + static_cast<float>(g.top - g.height);
                q.width = static_cast<float>(g.width);
                q.height = static_cast<float>(g.height);
                q.color = color;
                q.texture = kFontAtlas;
                q.u0 = g.u0;
                q.v0 = g.v0;
                q.u1 = g.u1;
                q.v1 = g.v1;
                out.push_back(q);
            }
            // Blank glyphs add no quad but still move the pen.
            penX += g.advance;
        }
    }
    return out;
}

}  // namespace platform::render
