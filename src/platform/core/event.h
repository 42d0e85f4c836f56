// Static events of the game: listeners are called in subscription order, a raise iterates a
// snapshot (listeners may subscribe or unsubscribe while it runs), and every event starts out
// holding one handler that does nothing, so raising never tests for an empty list.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

/// Every event registers here so a test fixture can drop all listeners between cases.
class EventRegistry {
  public:
    using ResetFn = void (*)(void*);
    static void Add(void* event, ResetFn reset);
    static void Remove(void* event);
    /// Returns every event to its start: the one do-nothing handler.
    static void ResetAll();
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() {
        Reset();
        EventRegistry::Add(this, [](void* e) { static_cast<Event*>(e)->Reset(); });
    }
    ~Event() { EventRegistry::Remove(this); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Subscribes `object->method`; the pair is its identity for Unsubscribe.
    template <class T, class R>
    void Subscribe(T* object, R (T::*method)(Args...)) {
        Add({object, Key(method), [object, method](Args... a) { (object->*method)(a...); }});
    }
    /// Removes the most recent subscription of `object->method`, if any.
    template <class T, class R>
    void Unsubscribe(T* object, R (T::*method)(Args...)) {
        RemoveLast(object, Key(method));
    }
    /// Subscribes a free function.
    void Subscribe(void (*fn)(Args...)) { Add({nullptr, Key(fn), fn}); }
    void Unsubscribe(void (*fn)(Args...)) { RemoveLast(nullptr, Key(fn)); }
    /// Subscribes a callable whose identity is `owner` (unsubscribe with UnsubscribeOwner).
    void SubscribeOwned(const void* owner, Handler handler) {
        Add({owner, MethodKey{}, std::move(handler)});
    }
    void UnsubscribeOwner(const void* owner) { RemoveLast(owner, MethodKey{}); }

    /// Calls every listener in subscription order, over a snapshot of the list.
    void Invoke(Args... args) const {
        // Holding the list keeps it alive even if a listener changes the subscriptions.
        std::shared_ptr<const List> snapshot = listeners_;
        for (auto& l : *snapshot)
            l.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    /// Listeners including the initial do-nothing handler.
    size_t ListenerCount() const { return listeners_->size(); }
    void Reset() {
        auto list = std::make_shared<List>();
        list->push_back({nullptr, MethodKey{}, [](Args...) {}});
        listeners_ = std::move(list);
    }

  private:
    using MethodKey = std::array<unsigned char, 16>;
    struct Listener {
        const void* object;
        MethodKey method;
        Handler handler;
    };
    template <class M>
    static MethodKey Key(M m) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey k{};
        std::memcpy(k.data(), &m, sizeof(M));
        return k;
    }
    using List = std::vector<Listener>;
    // Copy on write: a raise in progress keeps iterating the list it started with.
    void Add(Listener l) {
        auto list = std::make_shared<List>(*listeners_);
        list->push_back(std::move(l));
        listeners_ = std::move(list);
    }
    void RemoveLast(const void* object, const MethodKey& key) {
        // Index 0 is the do-nothing handler, which is never removed.
        for (size_t i = listeners_->size(); i-- > 1;) {
            const Listener& l = (*listeners_)[i];
            if (l.object == object && l.method == key) {
                auto list = std::make_shared<List>(*listeners_);
                list->erase(list->begin() + static_cast<long>(i));
                listeners_ = std::move(list);
                return;
            }
        }
    }
    std::shared_ptr<const List> listeners_;
};

}  // namespace platform
