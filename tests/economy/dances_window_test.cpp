// The shipped dances window, through the shipped window manager: a row per dance with its
// price and state, buying and choosing by clicks, the counter flashing red when short, and the
// hamster on its stage dancing the dance of the row tapped.
#include <gtest/gtest.h>

#include "economy/CurrencyView.h"
#include "economy/DancePreview.h"
#include "economy/DanceSetter.h"
#include "economy/DancesList.h"
#include "economy_fixture.h"
#include "platform/animation/animator.h"
#include "platform/assets/prefab.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_loader.h"
#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/di/container.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "ui/WindowManager/WindowsController.h"

namespace {

using Brimwell::UserInterfaceManager::WindowData;
using Brimwell::UserInterfaceManager::WindowDataRef;
using Brimwell::UserInterfaceManager::WindowsController;
using platform::AssetCache;

// Every test starts from empty asset and scene caches and its own window manager. The helpers look
// elements up by object name over the whole engine, so a test must not leave two windows with the
// same element names alive.
class DancesWindowTest : public economy_test::EconomyFixture {
  protected:
    // The base goes first, because it makes the engine that the controller is put into. The caches
    // are emptied before the prefab is read, so nothing loaded by an earlier test is reused.
    void SetUp() override {
        EconomyFixture::SetUp();
        AssetCache::Clear();
        platform::SceneLoader::ClearCache();
        controller =
            platform::DiSystem::SceneContainer().InstantiatePrefabForComponent<WindowsController>(
                {"prefabs/windows/WindowsController.prefab.json", {}});
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests and
        // helpers use `controller` without checking it.
        ASSERT_NE(controller, nullptr);
    }
    void Show(const std::string& asset) {
        WindowDataRef data{asset, AssetCache::Load<WindowData>(asset)};
        controller->SetWindow(data, true);
        Frames(40);  // the last window's close and the new one's opening
    }
    // The first object with the name wins, active or not. An unknown name records a failure and
    // hands back some other object just to have a reference to return, so later failures of the
    // same test may only follow from that one.
    platform::SceneObject& Object(const std::string& name) {
        // Hidden buttons included.
        for (platform::SceneObject* o : engine().AllObjects())
            if (o->name() == name)
                return *o;
        ADD_FAILURE() << "no object " << name;
        return *engine().AllObjects().front();
    }
    // Reads the text of a child of the named object. Each step is dereferenced unchecked, so the
    // row, the child and its Text must all exist; being hidden does not matter.
    std::string Label(const std::string& row, const std::string& child) {
        return Object(row)
            .transform()
            .Find(child)
            ->sceneObject()
            .GetComponent<platform::Text>()
            ->text();
    }
    platform::Rect Rect(const std::string& name) {
        return Object(name).GetComponent<platform::RectTransform>()->ScreenRect();
    }
    /// Presses and releases the pointer on the middle of the named element.
    void Click(const std::string& name) {
        // The press and the release each get a frame of their own, so the UI sees the pointer go
        // down and come up on the same spot. A click therefore costs two frames, which counts
        // where a colour or an animation is read right after it.
        auto centre = Object(name).GetComponent<platform::RectTransform>()->ScreenRect().center();
        platform::Input::SetPointer(centre, true);
        Frames(1);
        platform::Input::SetPointer(centre, false);
        Frames(1);
    }
    /// The scene's camera, behind and above the start as a level's is.
    platform::Camera* MakeCamera() {
        auto* o = engine().CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->transform().SetPosition({0, 3, -5});
        o->transform().SetRotation(platform::Quat::Euler(15, 0, 0));
        return o->AddComponent<platform::Camera>();
    }
    // Looked up anew on each call, so it still answers rightly after a test has replaced the
    // controller. The window must exist, as the result is dereferenced at once.
    DancePreview& Preview() {
        return *controller->FindWindow("Dances")->GetComponent<DancePreview>();
    }
    CurrencyView& Counter() {
        return *controller->FindWindow("Dances")->GetComponentInChildren<CurrencyView>();
    }

    // Not owned here: the object lives in the engine. The test of screen shapes destroys it and
    // puts a new one in its place.
    WindowsController* controller = nullptr;
};

TEST_F(DancesWindowTest, ListsTheDancesAndBuysAndChoosesByClicks) {
    // 30 nuts cover Bounce at 25 but not Twist at 50 or Kick at 100, so both faces of the buy
    // button are on show at once.
    SetNuts(30);
    Show("data/windows/Dances Window.asset.json");
    ASSERT_EQ(controller->CurrentWindow(), controller->FindWindow("Dances"));
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0) << LogText();
    EXPECT_EQ(Counter().GetComponent<platform::Text>()->text(), "30");

    struct Row {
        const char* name;
        const char* cost;
        const char* state;
    };
    const Row rows[] = {{"Dance Wave", "Free", "Chosen"},
                        {"Dance Bounce", "25 nuts", "Locked"},
                        {"Dance Twist", "50 nuts", "Locked"},
                        {"Dance Kick", "100 nuts", "Locked"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Drops the six characters of "Dance ", so the row "Dance Wave" must show the name "Wave".
        EXPECT_EQ(Label(r.name, "Name"), std::string(r.name).substr(6));
        EXPECT_EQ(Label(r.name, "Cost"), r.cost);
        EXPECT_EQ(Label(r.name, "State"), r.state);
    }
    // The rows stand one below the other (screen y grows upward), on screen and clear of the
    // close button.
    float ceiling = static_cast<float>(platform::Screen::height());
    const platform::Rect close = Rect("Close Dances");
    // `ceiling` starts at the top of the screen and then takes the bottom edge of the row just
    // checked. The next row's top may touch it but not pass it, which proves both the order and
    // the lack of overlap.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const platform::Rect row = Rect(r.name);
        EXPECT_LE(row.y + row.height, ceiling);
        EXPECT_GE(row.y, close.y + close.height);
        EXPECT_GE(row.x, 0);
        EXPECT_LE(row.x + row.width, platform::Screen::width());
        ceiling = row.y;
    }
    // The free dance counts as owned from the start, and here it is also the chosen one, so
    // neither of its buttons shows. A locked row has no "Choose" until it is bought.
    EXPECT_FALSE(Object("Buy Wave").activeSelf());
    EXPECT_FALSE(Object("Choose Wave").activeSelf()) << "chosen: nothing more to choose";
    EXPECT_FALSE(Object("Choose Bounce").activeSelf());
    // A price the balance covers shows "Buy"; one it does not is greyed and says what is
    // missing, following the balance.
    auto face = [&](const std::string& b) { return Object(b).GetComponent<platform::Image>(); };
    EXPECT_EQ(Label("Buy Bounce", "Label"), "Buy");
    // The label gives price less balance: 50 - 30 = 20 here and 100 - 30 = 70 for Kick.
    EXPECT_EQ(Label("Buy Twist", "Label"), "20 more nuts");
    EXPECT_EQ(Label("Buy Kick", "Label"), "70 more nuts");
    EXPECT_GT(face("Buy Bounce")->color().g, face("Buy Bounce")->color().r + 0.2f) << "green";
    const platform::Color grey = face("Buy Twist")->color();
    EXPECT_NEAR(grey.r, grey.g, 0.05f);
    EXPECT_NEAR(grey.g, grey.b, 0.05f);

    // Short of nuts: nothing bought, the counter turns red.
    Click("Buy Twist");
    EXPECT_EQ(Currency::GetValue(CurrencyType::Nuts), 30);
    EXPECT_EQ(Label("Dance Twist", "State"), "Locked");
    // Read straight after the click's two frames, while the flash is still on. The 30 frames that
    // follow outlast it, and its end brings white back.
    EXPECT_EQ(Counter().GetComponent<platform::Text>()->color(), platform::Color::Red());
    Frames(30);
    EXPECT_EQ(Counter().GetComponent<platform::Text>()->color(), platform::Color::White());

    Click("Buy Bounce");
    EXPECT_EQ(Currency::GetValue(CurrencyType::Nuts), 5);
    // 30 - 25 leaves 5, so Twist now lacks 50 - 5 = 45. The window stays open throughout, so the
    // other rows must follow the balance by themselves.
    EXPECT_EQ(Label("Buy Twist", "Label"), "45 more nuts");
    EXPECT_EQ(Counter().GetComponent<platform::Text>()->text(), "5");
    // Buying does not choose: the row becomes "Owned" and its "Choose" button takes the place of
    // "Buy".
    EXPECT_EQ(Label("Dance Bounce", "State"), "Owned");
    EXPECT_FALSE(Object("Buy Bounce").activeSelf());
    EXPECT_TRUE(Object("Choose Bounce").activeSelf());

    Click("Choose Bounce");
    EXPECT_EQ(GameSaver::Save()->ChoosenDance, 1);
    EXPECT_EQ(Label("Dance Bounce", "State"), "Chosen");
    EXPECT_FALSE(Object("Choose Bounce").activeSelf());
    // Only one dance is chosen at a time, so the former one falls back to "Owned" and can be
    // chosen again.
    EXPECT_EQ(Label("Dance Wave", "State"), "Owned");
    EXPECT_TRUE(Object("Choose Wave").activeSelf());
    Click("Choose Wave");
    EXPECT_EQ(GameSaver::Save()->ChoosenDance, 0);

    // Back to the start window; shown again, the rows read the save afresh.
    Click("Close Dances");
    Frames(30);
    EXPECT_EQ(controller->CurrentWindow(), controller->FindWindow("Start"));
    // Set in the save directly, past the buttons. The window last showed Wave as chosen, so
    // "Chosen" on Bounce can only come from reading the save again on opening.
    GameSaver::Save()->ChoosenDance = 1;
    Show("data/windows/Dances Window.asset.json");
    EXPECT_EQ(Label("Dance Bounce", "State"), "Chosen");
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0);
}

const char* const kDancesWindow = "data/windows/Dances Window.asset.json";

/// The row of each dance id.
const char* RowOf(int id) {
    // The order is that of the dance ids, the same numbers as in `ChoosenDance` and the animator's
    // "DancingId". The id is not checked and must be 0 to 3.
    static const char* const rows[] = {"Dance Wave", "Dance Bounce", "Dance Twist", "Dance Kick"};
    return rows[id];
}

TEST_F(DancesWindowTest, TappingARowDancesItsDanceOnTheStageAndChangesNothingElse) {
    MakeCamera();
    // This also sets `writes` back to 0, which the check for unwanted saves below counts from.
    SetNuts(30);
    // The finish character, which follows the chosen dance.
    platform::SceneObject* finish =
        platform::Instantiate({"prefabs/FinishHamster.prefab.json", {}});
    ASSERT_NE(finish, nullptr);
    // A second animator, outside the window, that goes by the saved choice. It tells a mere
    // preview, which must leave it alone, from a real choice, which must reach it.
    auto* finishAnim = finish->GetComponent<platform::Animator>();
    Show(kDancesWindow);
    // Both this reference and `anim` are used again after the window is closed and reopened, so
    // the test relies on the window and its hamster being hidden in between, not destroyed.
    DancePreview& preview = Preview();
    ASSERT_NE(preview.Character(), nullptr);
    auto* anim = preview.Character()->GetComponent<platform::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(preview.PreviewedId(), 0) << "it opens on the chosen dance";
    EXPECT_EQ(anim->currentStateName(), "Dance");
    // Taken from row 1 while dance 0 plays, so this is the colour of an unlit row. Sampled from
    // the playing row, it would turn the comparisons below around.
    const platform::Color rest = Object(RowOf(1)).GetComponent<platform::Image>()->color();

    auto expectPlaying = [&](int id) {
        EXPECT_EQ(preview.PreviewedId(), id);
        EXPECT_EQ(anim->GetInteger("DancingId"), id);
        EXPECT_EQ(anim->currentStateName(), "Dance");
        for (int row = 0; row < 4; ++row) {
            const platform::Color c = Object(RowOf(row)).GetComponent<platform::Image>()->color();
            // With id 3, rows 0 to 2 must have the resting colour and row 3 must not: the two
            // sides are equal only when exactly the playing row is lit.
            EXPECT_EQ(c == rest, row != id) << RowOf(row) << " is lit only while it plays";
        }
    };
    // Not bought, then the free one: only the stage changes.
    for (int id : {3, 1, 2, 0, 3}) {
        SCOPED_TRACE(RowOf(id));
        Click(RowOf(id));
        Frames(5);
        expectPlaying(id);
        EXPECT_EQ(GameSaver::Save()->ChoosenDance, 0);
        EXPECT_EQ(Currency::GetValue(CurrencyType::Nuts), 30);
        EXPECT_EQ(writes, 0) << "a preview writes no save";
        EXPECT_EQ(finishAnim->GetInteger("DancingId"), 0);
    }
    // It loops until another row is tapped.
    Frames(300);
    expectPlaying(3);
    // The whole part counts the passes made, so above 2 the dance has played through twice and
    // gone on.
    EXPECT_GT(anim->normalizedTime(), 2.0f);

    // Buying and choosing show the dance too; then a bought row taps as any other.
    Click("Buy Bounce");
    // Fatal, because "Choose Bounce" further down can only be clicked once the purchase went
    // through.
    ASSERT_EQ(Currency::GetValue(CurrencyType::Nuts), 5);
    expectPlaying(1);
    Click(RowOf(2));
    expectPlaying(2);
    Click("Choose Bounce");
    expectPlaying(1);
    EXPECT_EQ(finishAnim->GetInteger("DancingId"), 1) << "chosen, so the finish dances it";
    // Leaves the stage on 0 while the choice is 1. Without this difference, reopening on 1 would
    // not show whether the window goes by the save or by the last preview.
    Click(RowOf(0));
    expectPlaying(0);
    EXPECT_EQ(GameSaver::Save()->ChoosenDance, 1);
    EXPECT_EQ(finishAnim->GetInteger("DancingId"), 1);

    // Back at the start nothing of the preview stays; shown again it opens on the choice.
    Click("Close Dances");
    Frames(30);
    ASSERT_EQ(controller->CurrentWindow(), controller->FindWindow("Start"));
    EXPECT_EQ(preview.Character(), nullptr);
    // The hamster can still be found by name after closing, only inactive, while the preview no
    // longer reports a character.
    EXPECT_FALSE(Object("Dance Preview Hamster").activeInHierarchy());
    EXPECT_EQ(GameSaver::Save()->ChoosenDance, 1);
    EXPECT_EQ(finishAnim->GetInteger("DancingId"), 1);
    Show(kDancesWindow);
    ASSERT_NE(preview.Character(), nullptr);
    expectPlaying(1);
}

/// Where a point is drawn, in pixels from the bottom left.
platform::Vec2 OnScreen(const platform::Camera& cam, platform::Vec3 p) {
    // The start value lies off the screen, so a point that cannot be projected does not pass for
    // one at the corner.
    platform::Vec2 px{-1, -1};
    EXPECT_TRUE(cam.WorldToScreenPoint(p, float(platform::Screen::width()),
                                       float(platform::Screen::height()), px));
    return px;
}

platform::Transform* FindBone(platform::Transform& t, const std::string& name) {
    // Searches depth first from `t` itself and returns the first match, or null if no transform
    // below has the name.
    if (t.sceneObject().name() == name)
        return &t;
    for (platform::Transform* child : t.children())
        if (platform::Transform* found = FindBone(*child, name))
            return found;
    return nullptr;
}

TEST_F(DancesWindowTest, TheDancerStandsOnTheStageInClearViewUprightAndWide) {
    platform::Camera* cam = MakeCamera();
    struct Shape {
        int width, height;
    };
    for (const Shape shape : {Shape{540, 960}, Shape{1280, 720}, Shape{768, 1024}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        // The size is set before the controller is made, so the window is laid out for it from the
        // start. The safe area is the full screen, with no insets.
        ASSERT_TRUE(platform::Screen::SetResolution(shape.width, shape.height));
        ASSERT_TRUE(platform::Screen::SetSafeArea({0, 0, float(shape.width), float(shape.height)}));
        // Destroyed at once rather than at the end of a frame, so that looking up "Stage" by name
        // cannot find the element of the previous shape.
        engine().DestroyImmediate(&controller->sceneObject());
        controller =
            platform::DiSystem::SceneContainer().InstantiatePrefabForComponent<WindowsController>(
                {"prefabs/windows/WindowsController.prefab.json", {}});
        ASSERT_NE(controller, nullptr);
        Show(kDancesWindow);
        platform::SceneObject* dancer = Preview().Character();
        ASSERT_NE(dancer, nullptr);
        const platform::Rect stage = Rect("Stage");
        const platform::Vec2 feet = OnScreen(*cam, dancer->transform().position());
        platform::Transform* head = FindBone(dancer->transform(), "Head");
        ASSERT_NE(head, nullptr);
        const platform::Vec2 top = OnScreen(*cam, head->position());
        // Feet and head must both fall inside the stage; only the lower edge gives way, by 2
        // pixels.
        for (platform::Vec2 p : {feet, top}) {
            EXPECT_GE(p.x, stage.x);
            EXPECT_LE(p.x, stage.x + stage.width);
            EXPECT_GE(p.y, stage.y - 2);
            EXPECT_LE(p.y, stage.y + stage.height);
        }
        EXPECT_NEAR(feet.x, stage.x + stage.width / 2, 0.1f * stage.width) << "in the middle";
        EXPECT_GT(top.y - feet.y, 0.5f * stage.height) << "upright and large";
        // Nothing of the window is drawn over it but see-through backgrounds.
        const platform::Rect body{std::min(feet.x, top.x) - 10, feet.y,
                                  std::fabs(top.x - feet.x) + 20, top.y - feet.y};
        for (const platform::UiDrawItem& item : platform::EventSystem::Current()->DrawList()) {
            const platform::Rect& r = item.screenRect;
            // Strict comparisons, so an item that only touches the edge of the box does not count
            // as over it.
            const bool over = r.x < body.x + body.width && body.x < r.x + r.width &&
                              r.y < body.y + body.height && body.y < r.y + r.height;
            if (over) {
                EXPECT_LT(item.graphic->color().a, 0.05f)
                    << item.graphic->sceneObject().name() << " covers the dancer";
            }
        }
    }
}

}  // namespace
