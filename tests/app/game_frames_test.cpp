// A window or a page that draws slowly or unevenly still plays the game's own course: each
// displayed frame runs the game frames of one tick it owes, so the tutorial's winning presses
// win at 15 or 20 frames a second and with frames that jump about.
#include "app/game_frames.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "player/PlayerMovement.h"
#include "support/engine_fixture.h"

namespace {

// Displayed frames of the given lengths, in ticks of 60 a second; the game frames each brings.
std::vector<int> DueFor(const std::vector<double>& ticks, int rate = 60) {
    app::GameFrames frames;
    std::vector<int> due;
    for (double t : ticks)
        due.push_back(frames.Due(t / 60.0, rate));
    return due;
}

TEST(GameFrames, EachDisplayedFrameRunsTheTicksItOwesAndKeepsWhatIsLeft) {
    using V = std::vector<int>;
    EXPECT_EQ(DueFor({1, 1, 1}), (V{1, 1, 1}));        // a display at the game's rate
    EXPECT_EQ(DueFor({1.4, 1.4, 1.4}), (V{1, 2, 1}));  // time left over is not lost
    EXPECT_EQ(DueFor({0.8, 1.2, 0.9, 1.1}),
              (V{1, 1, 1, 1}));            // its jitter: none skipped or doubled
    EXPECT_EQ(DueFor({3, 3}), (V{3, 3}));  // 20 frames a second
    EXPECT_EQ(DueFor({1.5, 1.5, 1.5, 1.5}), (V{2, 1, 2, 1}));  // 40: 1.5 a frame on average
    EXPECT_EQ(DueFor({6}), (V{6}));
    EXPECT_EQ(DueFor({0, -1, 0.2}), (V{0, 0, 0}));  // nothing owed yet
    EXPECT_EQ(DueFor({4}, 30), (V{2}));             // the game's rate, not the display's
    EXPECT_EQ(DueFor({1}, 0), (V{1}));              // no rate set: 60

    // The frames run are each one tick long, and a frame that says stop ends the run.
    app::GameFrames frames;
    std::vector<float> run;
    EXPECT_TRUE(frames.Run(0.05, 60, [&](float f) {
        run.push_back(f);
        return true;
    }));
    EXPECT_EQ(run, (std::vector<float>{1 / 60.0f, 1 / 60.0f, 1 / 60.0f}));
    int calls = 0;
    EXPECT_FALSE(frames.Run(0.1, 60, [&](float) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

class SlowDisplay : public testing_support::EngineFixture {
  protected:
    bool ClickButton(const std::string& name) {
        for (const platform::UiDrawItem& item : platform::EventSystem::Current()->DrawList())
            if (item.graphic->sceneObject().name() == name) {
                platform::Input::SetPointer(1, item.screenRect.center(), true);
                platform::Input::SetPointer(1, item.screenRect.center(), false);
                return true;
            }
        return false;
    }
    /// The tutorial from a new save with the README's winning presses, each applied at the
    /// first displayed frame at or after its time, as a window reads the mouse; displayed frames
    /// last `next()` seconds. Whether the hamster reached the finish in 13 s.
    template <class NextFrame>
    bool WinsTheTutorial(const std::string& run, NextFrame next) {
        // A new engine on a new save each time, so each run starts at the tutorial.
        TearDown();
        SetUp();
        platform::App::SetPersistentDataPath(dataDir_.path() / run);
        std::string error;
        EXPECT_TRUE(engine().LoadBuildList(error)) << error;
        EXPECT_TRUE(engine().LoadSceneFileNow("scenes/Boot.scene.json", error)) << error;
        const platform::Vec2 playArea{platform::Screen::width() * 0.5f,
                                      platform::Screen::height() * 0.4f};
        struct Press {
            float at;
            int what;  // 0 click Start, 1 down, 2 up
        };
        const Press script[] = {{0.5f, 0}, {1.9f, 1}, {3.1f, 2}, {6.95f, 1}, {8.15f, 2}};
        size_t done = 0;
        app::GameFrames frames;
        while (platform::Time::time() < 13) {
            while (done < std::size(script) && platform::Time::time() >= script[done].at) {
                if (script[done].what == 0)
                    EXPECT_TRUE(ClickButton("Start Button"));
                else
                    platform::Input::SetPointer(0, playArea, script[done].what == 1);
                ++done;
            }
            frames.Run(next(), platform::Time::virtualFrameRate(), [&](float f) {
                engine().Frame(f);
                return true;
            });
            if (auto* p = engine().FindObjectOfType<PlayerMovement>(); p && p->IsWin())
                return true;
        }
        return false;
    }
};

TEST_F(SlowDisplay, TheTutorialsWinningPressesWinAtAnyDisplayRate) {
    EXPECT_TRUE(WinsTheTutorial("60", [] { return 1.0 / 60; }));
    EXPECT_TRUE(WinsTheTutorial("20", [] { return 1.0 / 20; })) << "steady 20 frames a second";
    EXPECT_TRUE(WinsTheTutorial("15", [] { return 1.0 / 15; })) << "steady 15 frames a second";
}

TEST_F(SlowDisplay, TheTutorialsWinningPressesWinWithFramesThatJumpAbout) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> ms(17, 50);  // 1/60 s to 1/20 s
        EXPECT_TRUE(WinsTheTutorial(std::to_string(seed), [&] { return ms(random) / 1000.0; }));
    }
}

}  // namespace
