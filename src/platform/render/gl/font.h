// Text for the UI: a FreeType face (DejaVu Sans from the distribution's fonts), glyphs
// rasterised on demand into one single-channel atlas, and the layout of a label's string
// (UTF-8, line breaks, word wrap, nine alignments) into glyph quads. CPU only; the GL renderer
// uploads the atlas when it changes. Part of the GL backend: the program never measures text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"

namespace platform {
enum class TextAlignment;
}

namespace platform::render {

/// The distribution's DejaVu Sans (fonts-dejavu-core).
inline const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// Decodes UTF-8; a malformed or truncated sequence becomes U+FFFD and decoding goes on.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

class Font {
  public:
    struct Glyph {
        int width = 0, height = 0;  // bitmap, pixels
        int left = 0, top = 0;      // bitmap offset from the pen (top: up from the baseline)
        float advance = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Opens the face; false with one line in `error` when the file is missing or unreadable.
    bool Load(const std::string& path, std::string& error);
    bool loaded() const;

    /// The glyph at a pixel size (clamped to 4..256), rasterised into the atlas on first use.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    /// Baseline-to-baseline distance and ascender at a pixel size.
    float LineHeight(int pixelSize);
    float Ascender(int pixelSize);

    static constexpr int kAtlasSize = 1024;
    /// kAtlasSize² coverage bytes, rows top to bottom.
    const std::vector<uint8_t>& atlas() const { return atlas_; }
    /// Bumped whenever the atlas changes.
    int atlasVersion() const { return atlasVersion_; }

  private:
    void SetSize(int pixelSize);
    bool Place(int w, int h, int& x, int& y);
    void ClearAtlas();

    struct Face;
    std::unique_ptr<Face> face_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> atlas_;
    int atlasVersion_ = 0;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    int currentSize_ = 0;
};

/// The quads of `text` laid out in `rect` (pixels, bottom-left origin) at `pixelSize`: lines
/// broken at '\n' and wrapped at spaces where they would leave the rect, aligned as asked.
/// Quads use the font atlas (kFontAtlas) and `color`.
std::vector<UiQuad> LayoutText(Font& font, const std::string& text, int pixelSize, float x, float y,
                               float width, float height, TextAlignment alignment, Color color);

}  // namespace platform::render
