#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "ui/WindowManager/BackButton.h"
#include "ui/WindowManager/Window.h"
#include "window_fixture.h"

using namespace platform;
using namespace Brimwell::UserInterfaceManager;

namespace {

class WindowsControllerTest : public testing_support::WindowFixture {
  protected:
    /// Names of the canvas's children in sibling order, with '+' for active and '*' for focus.
    std::string Windows(WindowsController& c) {
        std::string out;
        for (Transform* t : c.CanvasInstance()->transform().children()) {
            auto* w = t->sceneObject().GetComponent<Window>();
            out += (out.empty() ? "" : " ") + t->sceneObject().name();
            if (t->sceneObject().activeSelf())
                out += "+";
            if (w && w->IsFocus)
                out += "*";
        }
        return out;
    }
};

TEST_F(WindowsControllerTest, StartUpShowsTheFirstWindowUnderTheNamedCanvas) {
    auto a = Data("A Window", "A", "Plain");
    auto b = Data("B Window", "B", "Plain");
    auto* c = Controller(a, "[]", false);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->CanvasInstance(), nullptr) << ::testing::PrintToString(Errors());
    EXPECT_EQ(c->CanvasInstance()->name(), "Main Canvas");
    EXPECT_EQ(c->CanvasInstance()->transform().parent(), &c->transform());
    // The first window is shown although it is not listed.
    EXPECT_EQ(Windows(*c), "A+*");
    EXPECT_EQ(c->CurrentWindow(), c->FindWindow("A"));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);  // the container was injected before creation

    // With every window made at start-up, the first one listed again is a duplicate: one
    // error, nothing else.
    Log::Clear();
    auto* all = Controller(a, "[\"" + a + "\", \"" + b + "\"]", true);
    EXPECT_EQ(Windows(*all), "A+* B");
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Повторяющийся Id 'A' в объекте 'A Window'"}));
}

TEST_F(WindowsControllerTest, SwitchingKeepsOrHidesThePreviousWindowAndCreatesOnFirstRequest) {
    auto a = Data("A Window", "A", "Plain");
    auto b = Data("B Window", "B", "Plain");
    auto d = Data("D Window", "D", "Plain");
    auto* c = Controller(a, "[\"" + b + "\", \"" + d + "\"]", false);
    EXPECT_EQ(Windows(*c), "A+*");

    c->SetWindow(Load(b), false);  // created on request, shown in the same call
    EXPECT_EQ(Windows(*c), "A+ B+*");
    c->SetWindow(Load(d), true);  // hides only the window current now
    EXPECT_EQ(Windows(*c), "A+ B D+*");
    c->SetWindow(Load(d), false);  // the current one again: nothing visible changes
    EXPECT_EQ(Windows(*c), "A+ B D+*");
    c->SetWindow(Load(a), true);
    EXPECT_EQ(Windows(*c), "A+* B D");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WindowsControllerTest, LookupIsByIdWithExactMessagesForDuplicateAndUnknownIds) {
    auto a = Data("A Window", "A", "Plain");
    auto b = Data("B Window", "B", "Plain");
    auto twin = Data("Twin Of B", "B", "Plain");  // another asset with the same id
    auto lower = Data("Lower b", "b", "Plain");   // ids are case-sensitive
    auto stray = Data("Stray", "Z", "Plain");     // neither created nor listed
    auto* c = Controller(a, "[\"" + b + "\", \"" + twin + "\", \"" + lower + "\"]", true);
    EXPECT_EQ(Windows(*c), "A+* B b");
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Повторяющийся Id 'B' в объекте 'Twin Of B'"}));

    Log::Clear();
    c->SetWindow(Load(twin), true);  // the window created first owns the id
    EXPECT_EQ(Windows(*c), "A B+* b");
    c->SetWindow(Load(stray), true);
    EXPECT_EQ(Windows(*c), "A B+* b");
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Не найдено окно с Id 'Z'"}));
}

TEST_F(WindowsControllerTest, BadDescriptorsAreLoggedNamingTheFieldAndSkipped) {
    auto a = Data("A Window", "A", "Plain");
    auto noId = Data("No Id", "", "Plain");
    dir.Write("prefabs/windows/Bare.prefab.json", R"({"objects": [{"name": "Bare"}]})");
    auto bare = Data("Bare", "E", "Bare");
    dir.Write("data/windows/NoPrefab.asset.json", R"({"id": "F"})");
    std::string noPrefab = "data/windows/NoPrefab.asset.json";
    auto* c = Controller(a, "[\"" + noId + "\", \"" + bare + "\", \"" + noPrefab + "\"]", false);
    ASSERT_NE(c, nullptr);

    struct Case {
        std::string data;
        std::string error;
    };
    const Case cases[] = {
        {noId, "data/windows/No Id.asset.json: field 'id'"},
        {bare, "data/windows/Bare.asset.json: field 'windowPrefab'"},
        {noPrefab, "data/windows/NoPrefab.asset.json: field 'windowPrefab'"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.data);
        Log::Clear();
        c->SetWindow(Load(k.data), true);  // listed, cannot be made: one error, no retry loop
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find(k.error), std::string::npos) << Errors()[0];
        EXPECT_EQ(Windows(*c), "A+*");
    }
    // A descriptor file that does not parse is a load error naming the file and the field.
    dir.Write("data/windows/Broken.asset.json", R"({"id": 7})");
    std::string error;
    EXPECT_EQ(AssetCache::Load<WindowData>("data/windows/Broken.asset.json", &error), nullptr);
    EXPECT_NE(error.find("field 'id'"), std::string::npos) << error;
}

}  // namespace

namespace {

// A button object under a window: a Button with `behaviours` (JSON component list entries).
std::string ButtonObject(const std::string& name, const std::string& behaviours) {
    return R"({"name": ")" + name + R"(", "parent": "root", "components": [{"type": "Button"}, )" +
           behaviours + "]}";
}

Button* ButtonOf(WindowsController& c, const std::string& window, const std::string& name) {
    Transform* t = c.FindWindow(window)->transform().Find(name);
    return t ? t->sceneObject().GetComponent<Button>() : nullptr;
}

}  // namespace

// A settings-like window opened from two places goes back where it came from, by its button
// and by "back"; a window without a back button ignores back, and a window left visible under
// another takes no clicks that open windows.
TEST_F(WindowsControllerTest, BackAndReturnLeadWhereTheWindowCameFrom) {
    auto b = Data("B Window", "B", "Plain");
    auto s = Data("S Window", "S", "Settings");
    Prefab("Opener", R"([{"type": "Window"}])",
           ButtonObject("Open B", R"({"type": "OpenWindowButton", "fields": {"window": ")" + b +
                                      R"(", "closeCurrentWindow": false}})"));
    Prefab("Settings", R"([{"type": "Window"}])",
           ButtonObject("Return", R"({"type": "ReturnWindowButton"}, {"type": "BackButton"})"));
    auto a = Data("A Window", "A", "Opener");
    auto* c = Controller(a, "[\"" + b + "\", \"" + s + "\"]", true);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(PressBack(*c)) << "A has no back button";
    EXPECT_EQ(c->PreviousWindow(), nullptr);

    c->SetWindow(Load(s), true);  // from A, closing it
    EXPECT_EQ(Windows(*c), "A B S+*");
    EXPECT_TRUE(PressBack(*c));
    EXPECT_EQ(Windows(*c), "A+* B S");

    c->SetWindow(Load(b), false);  // from B, left visible under it
    c->SetWindow(Load(s), false);
    c->SetWindow(Load(s), false);  // shown again: it still came from B
    EXPECT_EQ(Windows(*c), "A+ B+ S+*");
    ButtonOf(*c, "A", "Open B")->OnPointerClick({});  // A is not current: nothing opens
    EXPECT_EQ(Windows(*c), "A+ B+ S+*");
    ButtonOf(*c, "S", "Return")->OnPointerClick({});
    EXPECT_EQ(Windows(*c), "A+ B+* S");
    EXPECT_FALSE(PressBack(*c)) << "B has no back button";

    // Back presses only an active, interactable back button.
    c->SetWindow(Load(s), false);
    ButtonOf(*c, "S", "Return")->SetInteractable(false);
    EXPECT_FALSE(PressBack(*c));
    EXPECT_EQ(Windows(*c), "A+ B+ S+*");
    EXPECT_TRUE(Errors().empty());
}
