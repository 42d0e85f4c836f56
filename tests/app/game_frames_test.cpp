// A window or a page that draws slowly or unevenly still plays the game's own course: each
// displayed frame runs as game frames no longer than a tick of the game's rate, so the
// tutorial's winning presses win at 15 or 20 frames a second and with frames that jump about.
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

TEST(GameFrames, ALongDisplayedFrameIsCutIntoTicksOfTheGamesRate) {
    struct Case {
        double seconds;
        int rate;
        int frames;
    };
    for (Case c : {Case{1.0 / 60, 60, 1}, Case{0.0, 60, 1}, Case{-1.0, 60, 1},
                   Case{1.0 / 60 * 0.6, 60, 1}, Case{1.0 / 60 * 1.4, 60, 1},  // a display's jitter
                   Case{1.0 / 60 * 1.6, 60, 2}, Case{1.0 / 30, 60, 2}, Case{1.0 / 20, 60, 3},
                   Case{0.1, 60, 6}, Case{1.0 / 30, 30, 1}, Case{0.1, 30, 3}, Case{0.1, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.rate));
        EXPECT_EQ(app::GameFramesIn(c.seconds, c.rate), c.frames);
        std::vector<float> run;
        EXPECT_TRUE(app::RunGameFrames(c.seconds, c.rate, [&](float f) {
            run.push_back(f);
            return true;
        }));
        ASSERT_EQ(static_cast<int>(run.size()), c.frames);
        float sum = 0;
        for (float f : run) {
            EXPECT_FLOAT_EQ(f, run[0]);  // equal frames
            sum += f;
        }
        EXPECT_NEAR(sum, std::max(0.0, c.seconds), 1e-6);  // no time lost or made up
    }
    int calls = 0;
    EXPECT_FALSE(app::RunGameFrames(0.1, 60, [&](float) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);  // stops at the frame that says so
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
        while (platform::Time::time() < 13) {
            while (done < std::size(script) && platform::Time::time() >= script[done].at) {
                if (script[done].what == 0)
                    EXPECT_TRUE(ClickButton("Start Button"));
                else
                    platform::Input::SetPointer(0, playArea, script[done].what == 1);
                ++done;
            }
            app::RunGameFrames(next(), platform::Time::virtualFrameRate(), [&](float f) {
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
