// The glow on the hookable a press would grab: on exactly while the hands' own probes (the
// grab's choice) name that hookable, off everywhere else, and a press while it shows grabs it
// at the next step.
#include <algorithm>
#include <vector>

#include "hookables/BaseHoockableObject.h"
#include "player/playground_fixture.h"

using namespace platform;

namespace {

class GrabHighlight : public testing_support::PlaygroundFixture {
  protected:
    std::vector<BaseHoockableObject*> Hookables() {
        return engine().FindObjectsOfType<BaseHoockableObject>();
    }
    /// Runs frame by frame to `seconds`, checking every hookable's glow against the probes'
    /// choice; returns the frames (from 0) at which some hookable was the choice.
    std::vector<int> RunChecking(double seconds) {
        std::vector<int> chosen;
        for (int frame = 0; Time::unscaledTime() < seconds - 1e-9; ++frame) {
            RunUntil(Time::unscaledTime() + 1.0 / 60.0);
            BaseHoockableObject* choice = movement()->GrabCandidate();
            if (choice)
                chosen.push_back(frame);
            for (BaseHoockableObject* h : Hookables())
                EXPECT_EQ(h->IsHighlighted(), h == choice)
                    << h->NameForAnalitycs() << " at " << Time::unscaledTime() << " s";
            if (movement()->IsGrabbing()) {
                EXPECT_EQ(choice, nullptr);
            }
        }
        return chosen;
    }
};

// The scripted run that rides every hookable to the finish: the glow follows the choice in
// every frame, holds and rides included, and it did come on.
TEST_F(GrabHighlight, FollowsTheProbesChoiceInEveryFrameOfTheScriptedRun) {
    Script({{2.0, true}, {3.2, false}, {8.2, true}, {9.6, false}, {10.5, true}, {12.0, false}});
    for (BaseHoockableObject* h : Hookables())
        EXPECT_FALSE(h->IsHighlighted()) << h->NameForAnalitycs();
    std::vector<int> chosen = RunChecking(12.5);
    EXPECT_FALSE(chosen.empty());
}

// Left alone at the first rope, the glow comes on for the frames the hands pass it; a press
// in the middle of them grabs that rope at once, a press a moment before grabs nothing yet.
TEST_F(GrabHighlight, APressWhileItShowsGrabsThatHookableAtTheNextStep) {
    std::vector<int> chosen = RunChecking(2.6);
    ASSERT_FALSE(chosen.empty());
    const int middle = chosen[chosen.size() / 2];
    const int before = chosen.front() - 12;
    for (int pressAt : {before, middle}) {
        SCOPED_TRACE(pressAt);
        TearDown();
        SetUp();
        RunUntil(pressAt / 60.0 + 1.0 / 120.0);
        BaseHoockableObject* choice = movement()->GrabCandidate();
        EXPECT_EQ(choice != nullptr, pressAt == middle);
        Press(true);
        // The press reaches the player in the next frame's input phase and the first physics
        // step after it probes: at 50 steps a second that is within two frames.
        RunUntil(Time::unscaledTime() + 2.0 / 60.0);
        EXPECT_EQ(movement()->IsGrabbing(), pressAt == middle);
        if (pressAt == middle) {
            EXPECT_EQ(movement()->LastHoockableObject(), choice);
        }
    }
}

}  // namespace
