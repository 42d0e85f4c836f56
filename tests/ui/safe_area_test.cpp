// The safe-area element covers exactly the screen's safe part, on screens whose safe part is
// inset on both axes: each anchor is the inset over the screen's own side.
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "support/ui_fixture.h"
#include "ui/WindowManager/SafeArea.h"

using namespace platform;

namespace {

class SafeAreaFit : public testing_support::UiFixture {};

TEST_F(SafeAreaFit, TheElementCoversTheSafePartInsetOnBothAxes) {
    struct Case {
        const char* profile;  // or a screen set by hand
        int w, h;
        Rect safe;
    };
    // The cases mix landscape and portrait, with different insets on x and y, so dividing by the
    // wrong side of the screen gives a wrong anchor.
    for (const Case& c :
         {Case{"phone-landscape", 2532, 1170, {141, 63, 2250, 1107}},
          Case{"", 1000, 1800, {30, 50, 900, 1700}}, Case{"", 1800, 1000, {300, 10, 1400, 900}}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        // Rebuilds the fixture so that each case starts with a new canvas. The calls stay paired
        // with the SetUp and TearDown that the test framework makes around the whole test.
        TearDown();
        SetUp();
        if (*c.profile) {
            ASSERT_TRUE(Screen::ApplyProfile(c.profile));
        } else {
            ASSERT_TRUE(Screen::SetResolution(c.w, c.h));
            ASSERT_TRUE(Screen::SetSafeArea(c.safe));
        }
        // Confirms that the screen really has the safe area in the table, since the expected
        // anchors below are computed from it.
        ASSERT_EQ(Screen::safeArea(), c.safe);
        auto* o = engine().CreateObject("Safe", &canvasObject->transform());
        o->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        o->AddComponent<Brimwell::SafeArea>();
        auto* rt = o->GetComponent<RectTransform>();
        const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
        // For the 2532 x 1170 case the lower anchors are 141 / 2532, about 0.056, and 63 / 1170,
        // about 0.054.
        EXPECT_FLOAT_EQ(rt->anchorMin().x, c.safe.x / w);
        EXPECT_FLOAT_EQ(rt->anchorMin().y, c.safe.y / h);
        // The upper anchors use the far edges: (141 + 2250) / 2532 is about 0.944, and (63 + 1107)
        // / 1170 is exactly 1.
        EXPECT_FLOAT_EQ(rt->anchorMax().x, (c.safe.x + c.safe.width) / w);
        EXPECT_FLOAT_EQ(rt->anchorMax().y, (c.safe.y + c.safe.height) / h);
        Rect onScreen = rt->ScreenRect();
        // Pixels are compared with a small tolerance because the rectangle is worked out again
        // from fractional anchors.
        EXPECT_NEAR(onScreen.x, c.safe.x, 0.05f);
        EXPECT_NEAR(onScreen.y, c.safe.y, 0.05f);
        EXPECT_NEAR(onScreen.width, c.safe.width, 0.05f);
        EXPECT_NEAR(onScreen.height, c.safe.height, 0.05f);
    }
}

}  // namespace
