// Static events of the game: listeners are called in subscription order, a raise iterates a
// snapshot (listeners may subscribe or unsubscribe while it runs; changes apply from the next
// raise), and every event starts out holding one handler that does nothing, so raising never
// tests for an empty list.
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
        Listener l{object, Key(method), &CallMember<T, R>, nullptr};
        Add(std::move(l));
    }
    /// Removes the most recent subscription of `object->method`, if any.
    template <class T, class R>
    void Unsubscribe(T* object, R (T::*method)(Args...)) {
        RemoveLast(object, Key(method));
    }
    /// Subscribes a free function.
    void Subscribe(void (*fn)(Args...)) { Add({nullptr, Key(fn), &CallFree, nullptr}); }
    void Unsubscribe(void (*fn)(Args...)) { RemoveLast(nullptr, Key(fn)); }
    /// Subscribes a callable whose identity is `owner` (unsubscribe with UnsubscribeOwner).
    void SubscribeOwned(const void* owner, Handler handler) {
        Add({owner, MethodKey{}, &CallFunction, std::make_shared<Handler>(std::move(handler))});
    }
    void UnsubscribeOwner(const void* owner) { RemoveLast(owner, MethodKey{}); }

    /// Calls every listener in subscription order, over the list as it was at the start.
    void Invoke(Args... args) const {
        ++raising_;
        const List& list = *listeners_;
        for (size_t i = 0; i < list.size(); ++i)
            list[i].call(list[i], args...);
        if (--raising_ == 0)
            retired_.clear();
    }
    void operator()(Args... args) const { Invoke(args...); }

    /// Listeners including the initial do-nothing handler.
    size_t ListenerCount() const { return listeners_->size(); }
    void Reset() {
        auto list = std::make_unique<List>();
        list->push_back({nullptr, MethodKey{}, &CallNothing, nullptr});
        Replace(std::move(list));
    }

  private:
    using MethodKey = std::array<unsigned char, 16>;
    struct Listener;
    using Thunk = void (*)(const Listener&, Args...);
    struct Listener {
        const void* object;
        MethodKey method;
        Thunk call;
        std::shared_ptr<Handler> function;  // only for SubscribeOwned
    };
    using List = std::vector<Listener>;

    template <class M>
    static MethodKey Key(M m) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey k{};
        std::memcpy(k.data(), &m, sizeof(M));
        return k;
    }
    template <class T, class R>
    static void CallMember(const Listener& l, Args... a) {
        R (T::*m)(Args...);
        std::memcpy(&m, l.method.data(), sizeof(m));
        (static_cast<T*>(const_cast<void*>(l.object))->*m)(a...);
    }
    static void CallFree(const Listener& l, Args... a) {
        void (*f)(Args...);
        std::memcpy(&f, l.method.data(), sizeof(f));
        f(a...);
    }
    static void CallFunction(const Listener& l, Args... a) { (*l.function)(a...); }
    static void CallNothing(const Listener&, Args...) {}

    // While a raise runs, a change builds a new list and retires the old one, which the raise
    // keeps iterating until it ends.
    void Replace(std::unique_ptr<List> list) {
        if (raising_ > 0 && listeners_)
            retired_.push_back(std::move(listeners_));
        listeners_ = std::move(list);
    }
    void Add(Listener l) {
        if (raising_ > 0) {
            auto copy = std::make_unique<List>(*listeners_);
            copy->push_back(std::move(l));
            Replace(std::move(copy));
        } else {
            listeners_->push_back(std::move(l));
        }
    }
    void RemoveLast(const void* object, const MethodKey& key) {
        // Index 0 is the do-nothing handler, which is never removed.
        for (size_t i = listeners_->size(); i-- > 1;) {
            const Listener& l = (*listeners_)[i];
            if (l.object != object || l.method != key)
                continue;
            if (raising_ > 0) {
                auto copy = std::make_unique<List>(*listeners_);
                copy->erase(copy->begin() + static_cast<long>(i));
                Replace(std::move(copy));
            } else {
                listeners_->erase(listeners_->begin() + static_cast<long>(i));
            }
            return;
        }
    }

    std::unique_ptr<List> listeners_;
    mutable std::vector<std::unique_ptr<List>> retired_;
    mutable int raising_ = 0;
};

}  // namespace platform
