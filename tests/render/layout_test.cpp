// Every shipped window fits every screen shape: at phone, tall notched, tablet and landscape
// sizes each label, button and counter lies inside the screen and its safe area, no two
// sibling controls overlap, and each text's glyphs (DejaVu, as drawn) stay inside its rect.
#include <gtest/gtest.h>

#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/di/container.h"
#include "platform/render/gl/font.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "save/GameSaver.h"
#include "support/engine_fixture.h"
#include "ui/WindowManager/WindowsController.h"

using namespace platform;
using Brimwell::UserInterfaceManager::Window;
using Brimwell::UserInterfaceManager::WindowsController;

namespace {

// The safe area is in screen pixels like the size, given as x, y, width and height. On the notched
// shape it spans y = 90 to 2200, which leaves 90 pixels at one end and 140 at the other; elsewhere
// it is the whole screen.
struct Shape {
    const char* name;
    int width, height;
    Rect safe;
};

const Shape kShapes[] = {
    {"540x960", 540, 960, {0, 0, 540, 960}},
    {"720x1280", 720, 1280, {0, 0, 720, 1280}},
    // A notch at the top and a home bar at the bottom.
    {"1080x2340 notch", 1080, 2340, {0, 90, 1080, 2340 - 90 - 140}},
    {"768x1024", 768, 1024, {0, 0, 768, 1024}},
    {"1280x720", 1280, 720, {0, 0, 1280, 720}},
    {"1920x1080", 1920, 1080, {0, 0, 1920, 1080}},
};

// Both checks below use this in the lenient direction: a rect may stick out by up to half a pixel,
// and two rects may share up to half a pixel, so rounding in the layout is not reported.
constexpr float kSlack = 0.5f;  // pixels
// A glyph's bearing may reach a pixel or so past its pen position.
constexpr float kGlyphSlack = 2.0f;

// An edge at x = -0.4 still counts as inside an area starting at 0, and one at -0.6 does not.
bool Inside(const Rect& r, const Rect& area, float slack = kSlack) {
    return r.x >= area.x - slack && r.y >= area.y - slack &&
           r.x + r.width <= area.x + area.width + slack &&
           r.y + r.height <= area.y + area.height + slack;
}

// Rects that merely touch do not overlap. If a ends at x = 100, b starting at 99.6 is let through
// and b starting at 99 is not, provided that they also meet in y.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
           a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

// The numbers are cut to whole pixels, so a fault of under a pixel can print as a rect that seems
// to fit.
std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + ")";
}

class LayoutTable : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Cached assets, cached scenes and the saver's static state outlive a single test, so they
        // are dropped before anything is loaded here.
        AssetCache::Clear();
        SceneLoader::ClearCache();
        GameSaver::ResetStaticState();
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so the body can count on a
        // loaded font.
        ASSERT_TRUE(font.Load(render::kDefaultFontPath, error)) << error;
    }
    void TearDown() override {
        // The static state is reset after the engine is torn down, so whatever the teardown leaves
        // in it is cleared too.
        EngineFixture::TearDown();
        GameSaver::ResetStaticState();
    }

    /// What is wrong with the window shown now, one line per fault.
    std::vector<std::string> Faults(const Shape& shape, const std::string& window) {
        // Faults are gathered instead of asserted, so one run reports every window and shape that
        // goes wrong. The background is left out because it would exceed the notched shape's safe
        // area and lie under its siblings.
        std::vector<std::string> faults;
        const Rect screen{0, 0, float(shape.width), float(shape.height)};
        std::vector<const UiDrawItem*> items;
        for (const UiDrawItem& item : EventSystem::Current()->DrawList())
            if (item.graphic->sceneObject().name() != "Background")  // fills the screen
                items.push_back(&item);
        for (const UiDrawItem* item : items) {
            const SceneObject& o = item->graphic->sceneObject();
            const std::string what = window + " '" + o.name() + "' " + Describe(item->screenRect);
            if (!Inside(item->screenRect, screen) || !Inside(item->screenRect, shape.safe))
                faults.push_back(what + " is outside the screen or its safe area");
            if (auto* text = dynamic_cast<Text*>(item->graphic); text && !text->text().empty()) {
                const Rect& r = item->screenRect;
                // Glyphs are laid out at a whole pixel size: a font size of 30 at a scale of 0.75
                // gives 22.5, which rounds to 23. The lower limit of 1 keeps a tiny scale from
                // asking for size 0.
                int px =
                    std::max(1, int(std::lround(text->fontSize() * item->canvas->ScaleFactor())));
                for (const auto& q : render::LayoutText(font, text->text(), px, r.x, r.y, r.width,
                                                        r.height, text->alignment(), {})) {
                    // The text is measured against its own rect, not the screen, and the first
                    // glyph outside ends the loop, so a long text yields one fault and not one per
                    // glyph.
                    if (!Inside({q.x, q.y, q.width, q.height}, r, kGlyphSlack)) {
                        faults.push_back(what + ": its text '" + text->text() + "' does not fit");
                        break;
                    }
                }
            }
        }
        // Starting j after i compares each pair once and never an item with itself.
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j) {
                const SceneObject& a = items[i]->graphic->sceneObject();
                const SceneObject& b = items[j]->graphic->sceneObject();
                // Only items under the same parent are compared, since a label is meant to lie on
                // top of the button that holds it.
                if (a.transform().parent() == b.transform().parent() &&
                    Overlap(items[i]->screenRect, items[j]->screenRect))
                    faults.push_back(window + " '" + a.name() + "' " +
                                     Describe(items[i]->screenRect) + " overlaps '" + b.name() +
                                     "' " + Describe(items[j]->screenRect));
            }
        return faults;
    }

    render::Font font;
};

TEST_F(LayoutTable, EveryShippedWindowFitsEveryScreenShape) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ASSERT_TRUE(Screen::SetResolution(shape.width, shape.height));
        ASSERT_TRUE(Screen::SetSafeArea(shape.safe));
        // Made on this screen: the windows' safe areas are taken when they are created.
        auto* c = DiSystem::SceneContainer().InstantiatePrefabForComponent<WindowsController>(
            PrefabRef{"prefabs/windows/WindowsController.prefab.json", {}});
        // The last log entry is added as the likely reason, and only when there is one, as back()
        // on an empty list is undefined.
        ASSERT_NE(c, nullptr) << (Log::Entries().empty() ? "" : Log::Entries().back().message);
        std::vector<Window*> windows = c->CanvasInstance()->GetComponentsInChildren<Window>(true);
        // With no windows found the loop below would do nothing and the test would pass, so a
        // minimum number is required.
        ASSERT_GE(windows.size(), 6u);
        for (Window* shown : windows) {
            // Only one window is active at a time; otherwise the draw list would mix in the others
            // and their controls would be reported against this one.
            for (Window* w : windows)
                w->sceneObject().SetActive(w == shown);
            Frames(40);  // past its opening
            for (const std::string& fault : Faults(shape, shown->sceneObject().name()))
                ADD_FAILURE() << fault;
        }
        // The windows have to go before the next shape is set up, or they would still be drawn
        // with the layout of this screen.
        engine().DestroyImmediate(&c->sceneObject());
    }
}

}  // namespace
