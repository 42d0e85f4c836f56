// The desktop window under the virtual X server: a mouse press put on SDL's event queue reaches
// PlayerInput through the event system, and a resize changes Screen and the canvas layout.
#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/window/gl_context.h"
#include "platform/window/window_input.h"
#include "player/PlayerInput.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class DesktopWindow : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "needs an X display (./test starts a virtual one)";
        std::string error;
        context = window::GlContext::OpenWindow("test", 300, 400, error);
        ASSERT_NE(context, nullptr) << error;
        input = std::make_unique<window::WindowInput>(context->sdlWindow());
        input->ApplySize();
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
    void TearDown() override {
        input.reset();
        context.reset();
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
    std::unique_ptr<window::GlContext> context;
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
    Push(SDL_MOUSEBUTTONDOWN, 150, 200);
    input->Pump();
    Frames(1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    Push(SDL_MOUSEBUTTONUP, 150, 200);
    input->Pump();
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
    window::WindowSignals s = input->Pump();
    Frames(1);
    EXPECT_TRUE(s.resized);
    EXPECT_EQ(Screen::width(), 500);
    EXPECT_EQ(Screen::height(), 400);
    Rect after = corner->ScreenRect();
    EXPECT_FLOAT_EQ(after.x + after.width, 500) << "still pinned to the right edge";
    EXPECT_GT(after.x, before.x + 100);
}

TEST_F(DesktopWindow, CloseAndEscapeAreSignalled) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    window::WindowSignals s = input->Pump();
    EXPECT_TRUE(s.escape);
    EXPECT_FALSE(s.quit);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_TRUE(input->Pump().quit);
}

}  // namespace
