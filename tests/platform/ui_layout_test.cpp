/*
 * Checks the rectangles that follow from anchors, pivot, offset, size and scale, and the scale a
 * canvas takes from the screen. The layout tests build elements through the fixture and read their
 * rects straight after setting them, with no frame run in between. Screen is static state: the
 * canvas test changes it before reading the scale, and the profile test checks that refused values
 * leave it as it was.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/screen.h"
#include "support/ui_fixture.h"

using namespace platform;

namespace {

class UiLayoutTest : public testing_support::UiFixture {};

void ExpectRect(const Rect& r, Rect expected) {
    EXPECT_NEAR(r.x, expected.x, 1e-3f);
    EXPECT_NEAR(r.y, expected.y, 1e-3f);
    EXPECT_NEAR(r.width, expected.width, 1e-3f);
    EXPECT_NEAR(r.height, expected.height, 1e-3f);
}

TEST_F(UiLayoutTest, AnchorsPivotPositionAndSizePlaceTheElementInItsParent) {
    struct Case {
        const char* name;
        // `size` is added to the span between the anchors: with anchors 0 to 1 on a width of 1000,
        // -40 gives 960. `pos` moves the pivot from its anchor point.
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;  // on a 1000 x 500 parent at (40, 60)
    };
    // Top-right case: the parent's corner is (1040, 560), the offset moves the pivot to (1030,
    // 540), and taking off the full 100 x 50 for pivot (1, 1) gives (930, 490).
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {490, 285, 100, 50}},
        {"offset from the top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {930, 490, 100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {60, 70, 960, 480}},
        {"bottom band", {0, 0}, {1, 0.2f}, {0.5f, 0}, {0, 5}, {0, 0}, {40, 65, 1000, 100}},
    };
    auto* parent = Element("parent", {40, 60}, {1000, 500});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* o = engine().CreateObject("child", &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->Set(c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        ExpectRect(rt->CanvasRect(), c.expected);
        // rect() is relative to the element's own pivot, so the parent's place does not enter: the
        // centred case gives (-50, -25, 100, 50).
        ExpectRect(rt->rect(), {-c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height,
                                c.expected.width, c.expected.height});
    }
}

TEST_F(UiLayoutTest, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    auto* parent = Element("parent", {100, 100}, {200, 100});
    auto* rt = parent->GetComponent<RectTransform>();
    // The position places the pivot, so moving the pivot alone would shift the rect; the next line
    // makes up for it.
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({200, 150});  // centre stays at (200, 150)
    parent->transform().SetLocalScale({2, 2, 1});
    // Twice 200 x 100 about (200, 150): the corner is (200 - 200, 150 - 100) = (0, 50).
    ExpectRect(rt->CanvasRect(), {0, 50, 400, 200});
    auto* child = Element("child", {0, 0}, {50, 50}, parent);
    // The child's corner sits at the parent's scaled corner and is twice its authored size.
    ExpectRect(child->GetComponent<RectTransform>()->CanvasRect(), {0, 50, 100, 100});
}

TEST_F(UiLayoutTest, CanvasFitsItsReferenceResolutionToTheScreen) {
    struct Case {
        const char* name;
        int w, h;
        float match;
        float scale;
        ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
        // Left empty, with width 0, when a case sets no safe area.
        Rect safe = {};
    };
    // The scales are against a 1080 x 1920 reference. Halfway in log space, ratios 4 and 1 give
    // their geometric mean 2, not the average 2.5. Expanding takes the smaller ratio: 720 / 1920 =
    // 0.375, and with the notch 1728 / 1920 = 0.9.
    const Case cases[] = {
        {"same size", 1080, 1920, 0, 1},
        {"half width, by width", 540, 960, 0, 0.5f},
        {"wider screen, by height", 2160, 1920, 1, 1},
        {"wider screen, halfway in log space", 4320, 1920, 0.5f, 2},
        // Expanding: the whole reference fits the safe area, by its tighter side.
        {"expand, portrait by width", 540, 1200, 0, 0.5f, ScreenMatchMode::Expand},
        {"expand, landscape by height", 1280, 720, 0, 0.375f, ScreenMatchMode::Expand},
        {"expand, notched by the safe height",
         1080,
         2000,
         0,
         0.9f,
         ScreenMatchMode::Expand,
         {0, 100, 1080, 1728}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the safe area, which is checked against and clipped to the current
        // screen.
        ASSERT_TRUE(Screen::SetResolution(c.w, c.h));
        if (c.safe.width > 0) {
            ASSERT_TRUE(Screen::SetSafeArea(c.safe));
        }
        canvas->SetScreenMatchMode(c.mode);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->CanvasSize().x, c.w / c.scale, 1e-2f);
        auto* rt = canvasObject->GetComponent<RectTransform>();
        ASSERT_NE(rt, nullptr);
        // The canvas covers the whole screen even in the notched case; there the safe area affects
        // the scale alone.
        ExpectRect(rt->ScreenRect(), {0, 0, float(c.w), float(c.h)});
    }
    // In this mode the factor is the one set, whatever screen the last case left behind.
    canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    canvas->SetScaleFactor(3);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 3);
}

TEST_F(UiLayoutTest, DeviceProfilesSetScreenAndSafeAreaAndBadValuesAreRefused) {
    EXPECT_EQ(Screen::profileName(), "phone");
    EXPECT_EQ(Screen::width(), 1080);
    ASSERT_TRUE(Screen::ApplyProfile("phone-notch"));
    EXPECT_EQ(Screen::width(), 1170);
    EXPECT_EQ(Screen::height(), 2532);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 102, 1170, 2289}));

    EXPECT_FALSE(Screen::ApplyProfile("toaster"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "unknown device profile 'toaster'"));
    EXPECT_FALSE(Screen::SetResolution(0, 100));
    // Starts at x 5000 on a screen 1170 wide, so nothing of it would remain after clipping. The
    // checks below show that the refused calls changed neither width nor safe area.
    EXPECT_FALSE(Screen::SetSafeArea({5000, 0, 10, 10}));
    EXPECT_EQ(Screen::width(), 1170);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 102, 1170, 2289}));
    // A safe area reaching past the screen is clipped to it.
    ASSERT_TRUE(Screen::SetSafeArea({-10, 100, 2000, 100}));
    // x from -10 to 1990 is cut to 0 to 1170, while y from 100 to 200 already fits.
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 100, 1170, 100}));
}

}  // namespace
