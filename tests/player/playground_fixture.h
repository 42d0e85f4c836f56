// The Playground scene loaded from its file and played on the virtual clock with scripted
// presses; the trace of the run is kept for the test to read.
#pragma once

#include <sstream>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/physics_fixture.h"
#include "platform/ui/input.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"

namespace testing_support {

class PlaygroundFixture : public PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        platform::Trace::SetStream(&trace_);
        std::string error;
        ASSERT_TRUE(engine().LoadBuildList(error)) << error;
        int index = engine().BuildIndexOf("Playground");
        ASSERT_GE(index, 0);
        ASSERT_TRUE(engine().LoadSceneNow(index, error)) << error;
    }
    void TearDown() override {
        platform::Trace::SetStream(nullptr);
        PhysicsFixture::TearDown();
    }
    PlayerMovement* movement() { return engine().FindObjectOfType<PlayerMovement>(); }
    /// A press on the screen, as the program makes it: the UI event system routes it to the
    /// play area's PlayerInput in the next frame's input phase.
    void Press(bool down) {
        platform::Trace::Emit(down ? "pointer_down" : "pointer_up");
        platform::Input::SetPointerDown(down);
    }
    /// Presses to make, in time order: (virtual seconds, down).
    void Script(std::vector<std::pair<double, bool>> presses) {
        presses_ = std::move(presses);
        next_ = 0;
    }
    /// Plays 60 Hz frames until `seconds` of virtual time, pressing as scripted.
    void RunUntil(double seconds) {
        while (platform::Time::unscaledTime() < seconds - 1e-9) {
            while (next_ < presses_.size() &&
                   presses_[next_].first <= platform::Time::unscaledTime() + 1e-9)
                Press(presses_[next_++].second);
            engine().Frame(1.0f / 60.0f);
        }
    }
    std::vector<std::string> TraceEvents() const {
        std::vector<std::string> out;
        std::istringstream in(trace_.str());
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line)["event"].get<std::string>());
        return out;
    }
    std::ostringstream trace_;
    std::vector<std::pair<double, bool>> presses_;
    size_t next_ = 0;
};

}  // namespace testing_support
