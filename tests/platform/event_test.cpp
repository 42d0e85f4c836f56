#include <gtest/gtest.h>

#include "platform/core/event.h"

using namespace platform;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string id;
    Event<int>* event = nullptr;
    void On(int v) { log->push_back(id + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(id + "/other:" + std::to_string(v)); }
    void UnsubscribeSelf(int v) {
        log->push_back(id + ":leaving:" + std::to_string(v));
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
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:leaving:1", "adder:1", "b:1", "adder:2", "b:2",
                                             "late:2"}));
}

TEST(EventTest, ResetAllDropsEveryListener) {
    Event<> e;
    int calls = 0;
    e.SubscribeOwned(&calls, [&] { ++calls; });
    EventRegistry::ResetAll();
    e.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(e.ListenerCount(), 1u);
}

}  // namespace
