// The desktop window under the virtual X server: a mouse press put on SDL's event queue reaches
// PlayerInput through the event system, and a resize changes Screen and the canvas layout.
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>

#include "platform/graphics/graphics.h"
#include "platform/render/gl/gl_context.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/window/window_input.h"
#include "player/PlayerInput.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class DesktopWindow : public testing_support::EngineFixture {
  protected:
    // One window for the suite: opening and closing a display connection per test gains
    // nothing and leans on the X server's pace.
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (display && *display)
            context = render::GlContext::OpenWindow("test", 300, 400, openError);
    }
    static void TearDownTestSuite() { context.reset(); }

    void SetUp() override {
        EngineFixture::SetUp();
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "needs an X display (./test starts a virtual one)";
        ASSERT_NE(context, nullptr) << openError;
        SDL_SetWindowSize(context->sdlWindow(), 300, 400);
        input = std::make_unique<window::WindowInput>(context->sdlWindow());
        ApplySize();
        auto* c = engine().CreateObject("Canvas");
        canvas = c->AddComponent<Canvas>();
        canvas->SetReferenceResolution({300, 400});
        auto* area = engine().CreateObject("Play Area", &c->transform());
        area->AddComponent<RectTransform>()->Stretch();
        area->AddComponent<Image>()->SetColor({1, 1, 1, 0});
        area->AddComponent<PlayerInput>();
        button = engine().CreateObject("Corner", &c->transform());
        corner = button->AddComponent<RectTransform>();
        corner->Set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {60, 60});  // pinned to the top-right
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void ApplySize(const std::optional<DeviceProfile>& profile = {}) {
        graphics::ApplySize(context->width(), context->height(), profile);
    }
    /// Pumps the window's events and applies them as the program's loop does.
    window::WindowSignals Pump() {
        window::WindowSignals s = input->Pump();
        graphics::ApplySignals(s, context->width(), context->height(), {});
        return s;
    }
    void TearDown() override {
        input.reset();
        EngineFixture::TearDown();
    }
    void Push(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(context->sdlWindow());
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static inline std::unique_ptr<render::GlContext> context;
    static inline std::string openError;
    std::unique_ptr<window::WindowInput> input;
    Canvas* canvas = nullptr;
    SceneObject* button = nullptr;
    RectTransform* corner = nullptr;
};

int downs = 0, ups = 0;
void CountDown() {
    ++downs;
}
void CountUp() {
    ++ups;
}

TEST_F(DesktopWindow, MousePressOnTheQueueReachesPlayerInput) {
    downs = ups = 0;
    PlayerInput::onPointerDown.Subscribe(&CountDown);
    PlayerInput::onPointerUp.Subscribe(&CountUp);
    Push(SDL_MOUSEBUTTONDOWN, 100, 50);
    Pump();
    Frames(1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    // Window rows count down from the top, screen pixels up from the bottom.
    EXPECT_EQ(Input::pointerPosition(0).x, 100);
    EXPECT_EQ(Input::pointerPosition(0).y, 350);
    Push(SDL_MOUSEBUTTONUP, 100, 50);
    Pump();
    Frames(1);
    EXPECT_EQ(ups, 1);
    PlayerInput::onPointerDown.Unsubscribe(&CountDown);
    PlayerInput::onPointerUp.Unsubscribe(&CountUp);
}

TEST_F(DesktopWindow, ResizeChangesScreenAndTheLayout) {
    Frames(1);
    EXPECT_EQ(Screen::width(), context->width());
    Rect before = corner->ScreenRect();
    SDL_SetWindowSize(context->sdlWindow(), 500, 400);
    // The size change as the window system reports it.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = SDL_GetWindowID(context->sdlWindow());
    e.window.data1 = 500;
    e.window.data2 = 400;
    SDL_PushEvent(&e);
    window::WindowSignals s = Pump();
    Frames(1);
    EXPECT_TRUE(s.resized);
    EXPECT_EQ(Screen::width(), 500);
    EXPECT_EQ(Screen::height(), 400);
    Rect after = corner->ScreenRect();
    EXPECT_FLOAT_EQ(after.x + after.width, 500) << "still pinned to the right edge";
    EXPECT_GT(after.x, before.x + 100);
}

TEST_F(DesktopWindow, DeviceProfileKeepsItsSafeAreaScaledToTheWindow) {
    auto notch = Screen::FindProfile("phone-notch");
    ASSERT_TRUE(notch);
    ApplySize(notch);
    float fy = static_cast<float>(context->height()) / static_cast<float>(notch->height);
    Rect safe = Screen::safeArea();
    EXPECT_EQ(Screen::width(), context->width());
    EXPECT_NEAR(safe.y, notch->safeArea.y * fy, 0.01f);
    EXPECT_NEAR(safe.height, notch->safeArea.height * fy, 0.01f);
    EXPECT_LT(safe.y + safe.height, static_cast<float>(Screen::height())) << "the notch stays out";
}

// A profile whose safe part is inset on both sides is scaled by each side's own ratio, the
// window's width to the profile's width and its height to the profile's height.
TEST_F(DesktopWindow, AProfileInsetOnBothAxesScalesEachByItsOwnSide) {
    auto landscape = Screen::FindProfile("phone-landscape");
    ASSERT_TRUE(landscape);
    ApplySize(landscape);
    const float fx = static_cast<float>(context->width()) / static_cast<float>(landscape->width);
    const float fy = static_cast<float>(context->height()) / static_cast<float>(landscape->height);
    ASSERT_GT(std::abs(fx - fy), 0.05f) << "the window's shape differs from the profile's";
    const Rect& s = landscape->safeArea;
    Rect safe = Screen::safeArea();
    EXPECT_NEAR(safe.x, s.x * fx, 0.01f);
    EXPECT_NEAR(safe.y, s.y * fy, 0.01f);
    EXPECT_NEAR(safe.width, s.width * fx, 0.01f);
    EXPECT_NEAR(safe.height, s.height * fy, 0.01f);
}

TEST_F(DesktopWindow, CloseAndEscapeAreSignalled) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    window::WindowSignals s = Pump();
    EXPECT_TRUE(s.escape);
    EXPECT_FALSE(s.quit);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_TRUE(Pump().quit);
}

// Without any display the window is refused in one line, before SDL picks a driver that
// shows nothing.
TEST(NoDisplay, OpeningAWindowSaysSoInOneLine) {
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    } saved[] = {
        {"DISPLAY", "", false}, {"WAYLAND_DISPLAY", "", false}, {"SDL_VIDEODRIVER", "", false}};
    for (Saved& s : saved) {
        if (const char* v = std::getenv(s.name)) {
            s.value = v;
            s.set = true;
        }
        unsetenv(s.name);
    }
    std::string error;
    auto context = render::GlContext::OpenWindow("test", 300, 400, error);
    for (const Saved& s : saved)
        if (s.set)
            setenv(s.name, s.value.c_str(), 1);
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(error.rfind("no display", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
