// The tutorial as a player reads it: from a new save, press a fixed reaction time after each
// "Hold" hint appears and lift the finger a fixed time after each "Release" hint appears.
// Whoever obeys the hints with an ordinary reaction wins, also in a window that draws fewer
// frames a second; a player who never presses meets no "Release" hint.
#include <gtest/gtest.h>

#include <cstdio>

#include "level/Tutorial.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "player/PlayerMovement.h"
#include "save/GameSaver.h"
#include "support/engine_fixture.h"

namespace {

using platform::Input;
using platform::Time;

class TutorialReaction : public testing_support::EngineFixture {
  protected:
    platform::SceneObject* Find(const std::string& name) {
        for (platform::SceneObject* o : engine().AllObjects())
            if (o->IsAlive() && o->name() == name)
                return o;
        return nullptr;
    }
    bool ClickButton(const std::string& name) {
        for (const platform::UiDrawItem& item : platform::EventSystem::Current()->DrawList())
            if (item.graphic->sceneObject().name() == name) {
                Input::SetPointer(1, item.screenRect.center(), true);
                Input::SetPointer(1, item.screenRect.center(), false);
                return true;
            }
        return false;
    }

    struct Run {
        std::string outcome;  // "won", "fell", "lost" or "timeout"
        std::vector<std::string> hints;
        // Seconds from each "Hold" hint to the grab that follows it.
        std::vector<float> holdLeads;
        // Whether the hands held a rope each time "Release" came up.
        std::vector<bool> releaseWhileHolding;
        // Seconds from each grab to the "Release" hint that follows it.
        std::vector<float> releaseLags;
    };
    /// Plays the tutorial pressing `pressReaction` seconds after each "Hold" hint appears and
    /// lifting `releaseReaction` seconds after each "Release" hint, in frames of `frame` s.
    Run Play(float pressReaction, float releaseReaction, float frame = 1.0f / 60.0f) {
        Run run;
        std::string error;
        EXPECT_TRUE(engine().LoadBuildList(error)) << error;
        EXPECT_TRUE(engine().LoadSceneFileNow("scenes/Boot.scene.json", error)) << error;
        Frames(30);
        EXPECT_EQ(engine().activeScene().name, "Tutorial");
        EXPECT_TRUE(ClickButton("Start Button"));
        const platform::Vec2 playArea{platform::Screen::width() * 0.5f,
                                      platform::Screen::height() * 0.4f};
        bool shown = false, holding = false;
        std::string lastText;
        float pressAt = -1, releaseAt = -1, holdHintAt = -1, grabAt = -1;
        bool grabbing = false;
        PlayerMovement* player = engine().FindObjectOfType<PlayerMovement>();
        for (float played = 0; played < 25; played += frame) {
            engine().Frame(frame);
            const float now = Time::time();
            if (engine().FindObjectOfType<PlayerMovement>() != player) {
                run.outcome = "fell";  // the reload volume restarted the scene
                return run;
            }
            if (player->IsWin()) {
                run.outcome = "won";
                return run;
            }
            if (!player->IsRunning()) {
                run.outcome = "lost";
                return run;
            }
            platform::SceneObject* hint = Find("Hint");
            auto* label = Find("Hint Text")->GetComponent<platform::Text>();
            if (player->IsGrabbing() && !grabbing) {
                grabAt = now;
                if (holdHintAt >= 0)
                    run.holdLeads.push_back(now - holdHintAt);
                holdHintAt = -1;
            }
            grabbing = player->IsGrabbing();
            bool visible = hint && hint->activeInHierarchy();
            if (visible && (!shown || label->text() != lastText)) {
                run.hints.push_back(std::to_string(now).substr(0, 5) + " " + label->text());
                if (label->text() == TutorialView::GRAB_TEXT && !holding) {
                    pressAt = now + pressReaction;
                    holdHintAt = now;
                }
                if (label->text() == TutorialView::RELEASE_TEXT) {
                    run.releaseWhileHolding.push_back(grabbing);
                    if (grabbing)
                        run.releaseLags.push_back(now - grabAt);
                    if (holding)
                        releaseAt = now + releaseReaction;
                }
            }
            shown = visible;
            lastText = label->text();
            if (pressAt >= 0 && now >= pressAt - 1e-4f) {
                Input::SetPointer(0, playArea, true);
                holding = true;
                pressAt = -1;
            }
            if (releaseAt >= 0 && now >= releaseAt - 1e-4f) {
                Input::SetPointer(0, playArea, false);
                holding = false;
                releaseAt = -1;
            }
        }
        run.outcome = "timeout";
        return run;
    }
};

TEST_F(TutorialReaction, PlayersWhoObeyTheHintsWinWithAnyOrdinaryReaction) {
    struct Player {
        float press, release, fps;
    };
    // At 60 frames a second the same reaction to both hints; at 30 (a window on a busy
    // machine) a press late in the hold hint's time, which takes the rope lower and swings it
    // on later and lower than an early one does.
    for (Player p : {Player{0.20f, 0.20f, 60}, Player{0.30f, 0.30f, 60}, Player{0.40f, 0.40f, 60},
                     Player{0.50f, 0.50f, 60}, Player{0.95f, 0.20f, 30}, Player{0.95f, 0.35f, 30},
                     Player{0.95f, 0.50f, 30}}) {
        char name[64];
        std::snprintf(name, sizeof name, "press %.2f s, release %.2f s, %.0f fps", p.press,
                      p.release, p.fps);
        SCOPED_TRACE(name);
        // A new engine on a new save for each player.
        TearDown();
        SetUp();
        GameSaver::ResetStaticState();
        platform::App::SetPersistentDataPath(
            dataDir_.path() / std::to_string(p.press + p.release * 10 + p.fps * 100));
        Run run = Play(p.press, p.release, 1.0f / p.fps);
        std::string hints;
        for (const auto& h : run.hints)
            hints += "\n  " + h;
        EXPECT_EQ(run.outcome, "won") << "hints seen:" << hints;
        // Each "Hold" comes a second or more before the hands can take the rope (a press is
        // still in time until a little after that), each "Release" only while they hold it.
        EXPECT_EQ(run.holdLeads.size(), 2u) << hints;
        for (float lead : run.holdLeads)
            EXPECT_GE(lead, 1.0f) << hints;
        EXPECT_EQ(run.releaseWhileHolding, (std::vector<bool>{true, true})) << hints;
        // ... and on the first swing out: a release from 0.5 s to 1.1 s after the grab lands,
        // so a hint later than 0.7 s leaves a slower player no time.
        for (float lag : run.releaseLags)
            EXPECT_LE(lag, 0.7f) << hints;
    }
}

TEST_F(TutorialReaction, APlayerWhoNeverPressesFallsWithoutAReleaseHint) {
    Run run = Play(1000.0f, 1000.0f);  // never in time
    EXPECT_EQ(run.outcome, "fell");
    EXPECT_TRUE(run.releaseWhileHolding.empty());
    ASSERT_EQ(run.hints.size(), 1u);
    EXPECT_NE(run.hints[0].find(TutorialView::GRAB_TEXT), std::string::npos);
}

}  // namespace
