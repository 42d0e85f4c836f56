/*
 * Checks how an event keeps and calls its subscribers: call order, removal by object and member,
 * changes made during a raise, and how subscriptions end with their engine or component. Handlers
 * append to a list of strings that is compared whole, so a missing, extra or misplaced call shows
 * up. Listener counts include the built-in do-nothing handler, so an event without subscribers
 * reports 1.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Borrows the log, which must outlive it. The event pointer is needed only by UnsubscribeSelf and
// may stay null otherwise.
struct Listener {
    std::vector<std::string>* log;
    std::string id;
    Event<int>* event = nullptr;
    void On(int v) { log->push_back(id + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(id + "/other:" + std::to_string(v)); }
    void UnsubscribeSelf(int v) {
        log->push_back(id + ":leaving:" + std::to_string(v));
        // Changes the subscriber list while the event is still going through it.
        event->Unsubscribe(this, &Listener::UnsubscribeSelf);
    }
};

TEST(EventTest, StartsWithOneDoNothingHandlerAndRaisesSafely) {
    Event<int> e;
    EXPECT_EQ(e.ListenerCount(), 1u);
    e.Invoke(3);  // no subscribers: nothing happens
    std::vector<std::string> log;
    Listener a{&log, "a"};
    e.Subscribe(&a, &Listener::On);
    e.Unsubscribe(&a, &Listener::On);
    e.Unsubscribe(&a, &Listener::On);  // again: the do-nothing handler stays
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(EventTest, ListenersRunInSubscriptionOrderAndUnsubscribeByObjectAndMember) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&b, &Listener::On);
    e.Subscribe(&a, &Listener::Other);
    e.Invoke(1);
    e.Unsubscribe(&a, &Listener::On);  // the other member of a stays
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a/other:1", "b:2", "a/other:2"}));
}

TEST(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a", &e}, b{&log, "b", &e}, late{&log, "late", &e};
    e.Subscribe(&a, &Listener::UnsubscribeSelf);
    e.SubscribeOwned(&late, [&](int v) {
        log.push_back("adder:" + std::to_string(v));
        e.Subscribe(&late, &Listener::On);
    });
    e.Subscribe(&b, &Listener::On);
    // The first raise calls a, the adder and b. Neither the removal of a nor the new subscription
    // of late disturbs the calls already due.
    e.Invoke(1);
    // Now a is gone and late is heard. The adder subscribes late again, yet "late:2" appears once,
    // because that addition also waits for the next raise.
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:leaving:1", "adder:1", "b:1", "adder:2", "b:2",
                                             "late:2"}));
}

TEST(EventTest, ListenersBelongToTheEngineTheySubscribedIn) {
    static Event<> e;  // outlives both engines, as the game's static events do
    std::vector<std::string> heard;
    // Held by pointer so that it can be ended before the fresh engine is made.
    auto outer = std::make_unique<Engine>();
    e.SubscribeOwned(&heard, [&] { heard.push_back("outer"); });
    {
        Engine inner;  // a replay beside the test: current while it lives
        // The outer engine's subscription is not counted here: the event keeps a separate list for
        // each engine and uses that of the current one.
        EXPECT_EQ(e.ListenerCount(), 1u);
        e.SubscribeOwned(&heard, [&] { heard.push_back("inner"); });
        e.Invoke();
    }
    e.Invoke();  // the inner engine's listener went with it
    outer.reset();
    Engine fresh;
    e.Invoke();  // a new engine starts with none
    EXPECT_EQ(e.ListenerCount(), 1u);
    EXPECT_EQ(heard, (std::vector<std::string>{"inner", "outer"}));
}

// A component, so its lifetime is the engine's to end, unlike the plain Listener.
class Hearer : public Component {
  public:
    std::vector<std::string>* heard = nullptr;
    void On(int v) { heard->push_back("hearer:" + std::to_string(v)); }
};

class EventOfComponents : public testing_support::EngineFixture {};

TEST_F(EventOfComponents, ADestroyedSubscriberIsSkippedDroppedAndNamedOnce) {
    Event<int> e;
    std::vector<std::string> heard;
    Listener before{&heard, "before"}, after{&heard, "after"};
    auto* gone = engine().CreateObject("Gone")->AddComponent<Hearer>();
    auto* kept = engine().CreateObject("Kept")->AddComponent<Hearer>();
    gone->heard = kept->heard = &heard;
    e.Subscribe(&before, &Listener::On);
    e.Subscribe(gone, &Hearer::On);
    e.Subscribe(kept, &Hearer::On);
    e.Subscribe(&after, &Listener::On);
    engine().DestroyImmediate(&gone->sceneObject());
    // With the memory released, the event has to know that the subscriber is gone without reading
    // the component itself.
    Frames(1);  // the memory goes too
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"before:1", "hearer:1", "after:1", "before:2",
                                               "hearer:2", "after:2"}));
    EXPECT_EQ(e.ListenerCount(), 4u) << "dropped; the do-nothing handler and three stay";
    int warnings = 0;
    // Counts only warnings that mention this source file, so unrelated ones do not matter. Two
    // raises must give one warning in total.
    for (const LogEntry& entry : Log::Entries())
        if (entry.level == LogLevel::Warning &&
            entry.message.find("event_test.cpp") != std::string::npos) {
            ++warnings;
            EXPECT_NE(entry.message.find("Hearer"), std::string::npos) << entry.message;
        }
    EXPECT_EQ(warnings, 1);
}

TEST_F(EventOfComponents, ASubscriberDestroyedDuringTheRaiseIsNotCalled) {
    Event<int> e;
    std::vector<std::string> heard;
    auto* victim = engine().CreateObject("Victim")->AddComponent<Hearer>();
    victim->heard = &heard;
    e.SubscribeOwned(&heard, [&](int) {
        heard.push_back("destroyer");
        engine().DestroyImmediate(&victim->sceneObject());
    });
    // Subscribed after the destroyer, so the raise reaches it once it is already destroyed.
    // Checking for live subscribers only at the start of a raise would still call it.
    e.Subscribe(victim, &Hearer::On);
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"destroyer", "destroyer"}));
}

}  // namespace
