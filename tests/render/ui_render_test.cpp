// The UI on screen: labels inside their rects (UTF-8, Cyrillic, line breaks, alignment),
// images in colour or from PNG sprites, and the controls' states.
#include <fstream>

#include "platform/core/log.h"
#include "platform/image/png_codec.h"
#include "platform/render/gl/font.h"
#include "platform/render/gl/shaders.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "render/render_fixture.h"
#include "support/temp_dir.h"

using namespace platform;
using testing_support::Mean;

namespace {

// Builds small UI scenes, draws them and judges the result by reading pixels back. The fixture
// lays a dark backdrop on a canvas; a test then adds elements under the same canvas, runs a frame
// where input has to be handled, and calls Draw() for a picture. UI rects are measured from the
// bottom-left while image rows count from the top, so a y in the UI turns up at row kHeight - y in
// the pixel checks. The TextLayout tests at the end draw nothing and look at glyph quads and code
// points directly.
class UiRender : public testing_support::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        auto* c = engine().CreateObject("Canvas");
        canvas = c->AddComponent<Canvas>();
        canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);  // canvas units are pixels
        // A dark backdrop over the whole screen, so ink stands out.
        Element("Backdrop", {0, 0}, {kWidth, kHeight})
            ->AddComponent<Image>()
            ->SetColor({0.1f, 0.1f, 0.15f, 1});
    }
    /// An element with its bottom-left corner at `pos` (pixels from the bottom-left).
    SceneObject* Element(const char* name, Vec2 pos, Vec2 size) {
        auto* o = engine().CreateObject(name, &canvas->transform());
        // The three zero pairs tie the element to the canvas's bottom-left corner, so `pos` can be
        // given in plain screen pixels.
        o->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, pos, size);
        return o;
    }
    // White at size 32: a 50-pixel rect takes one line and a 100-pixel rect takes two, and full
    // ink is far above the threshold in Ink().
    Text* Label(const char* text, Vec2 pos, Vec2 size, TextAlignment a = TextAlignment::UpperLeft) {
        auto* t = Element("Label", pos, size)->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(32);
        t->SetAlignment(a);
        t->SetColor({1, 1, 1, 1});
        return t;
    }
    /// Pixels brighter than the backdrop could be, inside and outside a rect given from the
    /// bottom-left like the UI's.
    std::pair<int, int> Ink(const Texture2D& image, Rect r) {
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Four bytes per pixel, row after row. The cast comes before the multiplication so
                // the offset is computed in size_t rather than int.
                const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
                // A pixel counts as ink from an average of 120 per channel. The backdrop sums to
                // about 26 + 26 + 38 = 90 against the limit of 360, and white to 765; a glyph's
                // faint edge pixels may fall below it.
                if (p[0] + p[1] + p[2] < 3 * 120)
                    continue;
                // The pixel's centre, with the row flipped: in an image 400 high, row 0 becomes y
                // = 399.5 and row 399 becomes 0.5. Half values cannot fall on the edge of a rect
                // given in whole pixels.
                Vec2 at{x + 0.5f, image.height - y - 0.5f};
                (r.Contains(at) ? inside : outside)++;
            }
        return {inside, outside};
    }
    /// Rows (from the top) that hold ink inside the rect's columns, as runs.
    int InkBands(const Texture2D& image) {
        // The whole width of the image is scanned with the same threshold as Ink(), so a test that
        // counts lines must have nothing else bright on the screen.
        int bands = 0;
        bool previous = false;
        for (int y = 0; y < image.height; ++y) {
            bool any = false;
            for (int x = 0; x < image.width && !any; ++x) {
                const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
                any = p[0] + p[1] + p[2] >= 3 * 120;
            }
            // Adds one only where a run of inked rows starts: rows 0,1,1,0,1 give 2.
            bands += any && !previous;
            previous = any;
        }
        return bands;
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiRender, LevelLabelInkStaysInsideItsRect) {
    Label("Level 1", {40, 300}, {190, 50}, TextAlignment::MiddleCenter);
    auto [inside, outside] = Ink(Draw(), {40, 300, 190, 50});
    EXPECT_GT(inside, 150) << "the label is drawn";
    EXPECT_EQ(outside, 0) << "and nothing of it outside its rect";
}

TEST_F(UiRender, CyrillicTextAndLineBreaksMakeTwoLines) {
    Label("Уровень 1\nДержи палец", {10, 200}, {250, 100});
    Texture2D image = Draw();
    // A blank row has to separate the lines for them to count as two, and a line wrapped by
    // mistake would add a third band.
    EXPECT_EQ(InkBands(image), 2);
    auto [inside, outside] = Ink(image, {10, 200, 250, 100});
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiRender, PressedButtonIsDrawnDifferentlyAndReturnsOnRelease) {
    auto* o = Element("Button", {60, 200}, {150, 80});
    o->AddComponent<Image>()->SetColor({0.3f, 0.7f, 1.0f, 1});
    o->AddComponent<Button>();
    Frames(1);
    // The button covers x 60 to 210 and y 200 to 280; the sample is inset by 10 pixels on each
    // side to keep clear of its edges.
    auto normal = Mean(Draw(), 70, kHeight - 270, 200, kHeight - 210);
    // The pointer uses the UI's coordinates, from the bottom-left: this is the button's centre, 60
    // + 75 and 200 + 40. The frame that follows lets the button react before the picture is taken.
    Input::SetPointer({135, 240}, true);
    Frames(1);
    auto pressed = Mean(Draw(), 70, kHeight - 270, 200, kHeight - 210);
    // The pointer stays over the button when it is let go, so the last check also shows that
    // resting there leaves no tint behind.
    Input::SetPointer({135, 240}, false);
    Frames(1);
    auto released = Mean(Draw(), 70, kHeight - 270, 200, kHeight - 210);
    EXPECT_LT(pressed.Luma(), normal.Luma() - 20);
    EXPECT_NEAR(released.Luma(), normal.Luma(), 1);
}

TEST_F(UiRender, SliderFillFollowsItsValueAndToggleShowsItsCheck) {
    auto* s = Element("Slider", {35, 300}, {200, 20});
    s->AddComponent<Image>()->SetColor({0.3f, 0.3f, 0.3f, 1});
    auto* slider = s->AddComponent<Slider>();
    auto* t = Element("Toggle", {110, 100}, {50, 50});
    t->AddComponent<Image>()->SetColor({0.9f, 0.9f, 0.9f, 1});
    auto* toggle = t->AddComponent<Toggle>();
    Frames(1);
    // Bright yellow fill pixels along the track's middle row.
    auto filled = [&](const Texture2D& image) {
        // The track spans y 300 to 320, so its middle is 310 up from the bottom.
        int n = 0, y = kHeight - 310;
        for (int x = 35; x < 235; ++x) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            // The track's own grey is about 77 in each channel and fails the red test, so only the
            // fill is counted.
            n += p[0] > 200 && p[1] > 140 && p[2] < 120;
        }
        return n;
    };
    auto checkGreen = [&](const Texture2D& image) {
        // A 14-pixel square around the toggle's centre, (135, 125) from the bottom-left.
        return Mean(image, 128, kHeight - 132, 142, kHeight - 118).g;
    };
    slider->SetValue(0.25f);
    // This picture serves twice: as the slider at a quarter and as the toggle in its initial off
    // state, which the test relies on.
    Texture2D quarter = Draw();
    slider->SetValue(0.75f);
    toggle->SetIsOn(true);
    Texture2D threeQuarters = Draw();
    // The track is 200 pixels long, so 0.25 should fill about 50 and 0.75 about 150.
    EXPECT_NEAR(filled(quarter), 50, 20);
    EXPECT_NEAR(filled(threeQuarters), 150, 20);
    auto off = Mean(quarter, 128, kHeight - 132, 142, kHeight - 118);
    auto on = Mean(threeQuarters, 128, kHeight - 132, 142, kHeight - 118);
    EXPECT_GT(off.r, on.r + 60) << "the check mark covers the box's centre when on";
    // Red falling could just mean a darker box; green standing well above red shows that the mark
    // itself is green.
    EXPECT_GT(checkGreen(threeQuarters), on.r + 40);
}

TEST_F(UiRender, SpritesComeFromPngAndAMissingOneIsLoggedAndTinted) {
    testing_support::TempDir assets;
    App::SetAssetsPath(assets.path());
    Texture2D red(4, 4);
    // Sets red and alpha in each of the 16 pixels. Green and blue keep the value the texture
    // starts with, which the check on sprite.g needs to be low.
    for (size_t i = 0; i < red.pixels.size(); i += 4) {
        red.pixels[i] = 230;
        red.pixels[i + 3] = 255;
    }
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(EncodePng(red, png, error)) << error;
    std::filesystem::create_directories(assets.path() / "ui");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the sprite is loaded from it.
    std::ofstream(assets.path() / "ui/red.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    auto* a = Element("Sprite", {20, 300}, {100, 100})->AddComponent<Image>();
    a->SetSprite("ui/red.png");
    auto* b = Element("Missing", {150, 300}, {100, 100})->AddComponent<Image>();
    b->SetSprite("ui/none.png");
    Texture2D image = Draw();
    auto sprite = Mean(image, 30, kHeight - 390, 110, kHeight - 310);
    auto missing = Mean(image, 160, kHeight - 390, 240, kHeight - 310);
    EXPECT_GT(sprite.r, 200);
    EXPECT_LT(sprite.g, 30);
    EXPECT_GT(missing.Luma(), 240) << "drawn in its tint (white)";
    // Exactly one error means the missing sprite is reported once and the good one not at all. It
    // is an ASSERT because the next line reads the last log entry.
    ASSERT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_NE(Log::Entries().back().message.find("ui/none.png"), std::string::npos);
}

TEST_F(UiRender, WithoutTheFontTextIsLeftOutAndTheRestDraws) {
    render::SceneRenderer noFont;
    std::string error, warning;
    // A font that cannot be loaded is not a failure: Init still returns true and the trouble comes
    // back in `warning`, naming the path.
    ASSERT_TRUE(noFont.Init(error, warning, "/nonexistent/DejaVuSans.ttf")) << error;
    EXPECT_NE(warning.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos);
    Label("Level 1", {40, 300}, {190, 50});
    noFont.Draw(Frame());
    auto [inside, outside] = Ink(noFont.ReadPixels(kWidth, kHeight), {40, 300, 190, 50});
    EXPECT_EQ(inside + outside, 0);
    // The backdrop's blue is about 38, so a mean above 30 tells it from an empty black picture.
    EXPECT_GT(Mean(noFont.ReadPixels(kWidth, kHeight), 0, 0, kWidth, kHeight).b, 30)
        << "the backdrop is still drawn";
}

TEST_F(UiRender, ABrokenShaderIsOneLineNamingIt) {
    unsigned program = 0;
    std::string error;
    // A working vertex shader is paired with a fragment shader that uses an undeclared name, so
    // the error has to name the fragment stage.
    EXPECT_FALSE(render::CompileProgram("test", render::shaders::kUiVertex,
                                        "#version 330 core\nvoid main() { nonsense; }\n", program,
                                        error));
    // rfind with position 0 matches only at the start of the string, which makes this a prefix
    // check.
    EXPECT_EQ(error.rfind("the test fragment shader does not compile: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Layout on the CPU: where lines go in the rect for each alignment, and wrapping.
TEST(TextLayout, AlignmentPlacesLinesInTheRect) {
    render::Font font;
    std::string error;
    ASSERT_TRUE(font.Load(render::kDefaultFontPath, error)) << error;
    struct Case {
        TextAlignment a;
        float left, right, bottom, top;  // where the ink's extent must lie, within a margin
    };
    const Rect r{100, 100, 300, 200};
    // Each box is a 150 by 80 part of `r`, which spans x 100 to 400 and y 100 to 300. The centred
    // one runs 175 to 325 and 160 to 240, around (250, 200). Text put in the wrong corner leaves
    // its box by far more than the margins.
    const Case cases[] = {
        {TextAlignment::UpperLeft, 100, 250, 220, 300},
        {TextAlignment::MiddleCenter, 175, 325, 160, 240},
        {TextAlignment::LowerRight, 250, 400, 100, 180},
    };
    for (const Case& c : cases) {
        auto quads =
            render::LayoutText(font, "Nuts 12", 40, r.x, r.y, r.width, r.height, c.a, {1, 1, 1, 1});
        ASSERT_EQ(quads.size(), 6u);  // the space has no ink
        // The limits start inside out, so the first quad replaces all four.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (auto& q : quads) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x + q.width);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y + q.height);
        }
        EXPECT_GE(x0, c.left - 4) << static_cast<int>(c.a);
        EXPECT_LE(x1, c.right + 4) << static_cast<int>(c.a);
        EXPECT_GE(y0, c.bottom - 12) << static_cast<int>(c.a);
        EXPECT_LE(y1, c.top + 4) << static_cast<int>(c.a);
    }
    // Too long for the width: wrapped at spaces, every line inside.
    auto wrapped = render::LayoutText(font, "hold the finger to grab the rope", 40, 0, 0, 200, 400,
                                      TextAlignment::UpperLeft, {1, 1, 1, 1});
    float lowest = 1e9f;
    for (auto& q : wrapped) {
        EXPECT_LE(q.x + q.width, 204);
        lowest = std::min(lowest, q.y);
    }
    // y grows upwards, so later lines have smaller values. With a line height of 47, the lowest
    // ink would have to lie below 400 - 141 = 259.
    EXPECT_LT(lowest, 400 - 3 * font.LineHeight(40)) << "at least three lines";
}

TEST(TextLayout, Utf8DecodesAndMarksMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expect;
    };
    // A valid sequence gives one code point: F0 9F 90 B9 carries the bits 0x1F, 0x10 and 0x39,
    // which make 0x1F439. In the overlong and surrogate cases each byte gets its own U+FFFD, and
    // decoding resumes after a bad byte, as the 'z' shows.
    const Case cases[] = {
        {"Hi", {'H', 'i'}},
        {"Уж", {0x423, 0x436}},
        {"€", {0x20AC}},
        {"\xF0\x9F\x90\xB9", {0x1F439}},
        {"a\xFFz", {'a', 0xFFFD, 'z'}},
        {"\xC3", {0xFFFD}},                          // cut short
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::DecodeUtf8(c.text), c.expect) << c.text;
}

}  // namespace
