// The engine's end: objects are disabled and destroyed while the state and every system still
// stand, their hooks reach this engine through the facades, and then its systems and states go
// in the reverse of their making.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"

using namespace platform;

namespace {

std::vector<std::string> events;

struct FirstSystem {
    ~FirstSystem() { events.push_back("~first"); }
};
struct SecondSystem {
    // A later state may use an earlier one as it goes.
    ~SecondSystem() {
        events.push_back(Engine::Current().FindState<FirstSystem>() ? "~second (first stands)"
                                                                    : "~second (first gone)");
    }
};

// Calls facades from its teardown hooks, as the pause window's time scale does.
class Teardown : public Component {
  public:
    Engine* expected = nullptr;
    bool spawn = false;
    void Hook(const char* name) {
        events.push_back(std::string(name) +
                         (&Engine::Current() == expected ? "" : " (elsewhere)") +
                         (Engine::Current().FindState<FirstSystem>() ? "" : " (no system)"));
        Trace::Emit(name);
        Log::Info(name);
        (void)Time::time();
    }
    void OnDisable() override { Hook("disable"); }
    void OnDestroy() override {
        Hook("destroy");
        // An object made while the scene goes goes with it.
        if (spawn) {
            auto* late = Engine::Current().CreateObject("late")->AddComponent<Teardown>();
            late->expected = expected;
        }
    }
};

TEST(EngineTeardownTest, ObjectsGoFirstThenSystemsLastMadeFirst) {
    events.clear();
    std::ostringstream trace;
    auto engine = std::make_unique<Engine>();
    engine->State<FirstSystem>();
    engine->State<SecondSystem>();
    Trace::SetStream(&trace);
    auto* t = engine->CreateObject("a")->AddComponent<Teardown>();
    t->expected = engine.get();
    t->spawn = true;
    // Another engine made later is current; the old one's hooks still reach their own.
    auto later = std::make_unique<Engine>();
    engine.reset();
    EXPECT_EQ(events, (std::vector<std::string>{"disable", "destroy", "disable", "destroy",
                                                "~second (first stands)", "~first"}));
    EXPECT_NE(trace.str().find("\"event\":\"disable\""), std::string::npos);
    EXPECT_EQ(&Engine::Current(), later.get());
}

// A program ends the scene while the stream its hooks trace to still stands, then lets it go.
TEST(EngineTeardownTest, ShutdownEndsTheSceneAndLeavesAnEmptyEngine) {
    events.clear();
    Engine engine;
    engine.State<FirstSystem>();
    auto trace = std::make_unique<std::ostringstream>();
    Trace::SetStream(trace.get());
    engine.CreateObject("a")->AddComponent<Teardown>()->expected = &engine;
    engine.Shutdown();
    EXPECT_EQ(events, (std::vector<std::string>{"disable", "destroy", "~first"}));
    EXPECT_NE(trace->str().find("\"event\":\"destroy\""), std::string::npos);
    trace.reset();
    EXPECT_TRUE(engine.AllObjects().empty());
    engine.Frame(1.0f / 60);  // runs nothing
    engine.Shutdown();        // once only
    EXPECT_EQ(events.size(), 3u);
}

}  // namespace
