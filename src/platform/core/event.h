// Static events of the game: listeners are called in subscription order, a raise iterates a
// snapshot (listeners may subscribe or unsubscribe while it runs; changes apply from the next
// raise), and every event starts out holding one handler that does nothing, so raising never
// tests for an empty list.
//
// Listeners belong to the engine that was current when they subscribed: a raise calls only the
// current engine's, and an engine's listeners go with it. A scene object or component that
// subscribes a member is held through its Ref: destroyed while still subscribed, it is skipped,
// dropped and named in one warning, never called.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class Engine;
class EventBase;

/// The events that hold listeners of one engine, so the engine drops its listeners when it goes.
class EventRegistry {
  public:
    EventRegistry() = default;
    EventRegistry(const EventRegistry&) = delete;
    EventRegistry& operator=(const EventRegistry&) = delete;
    /// Drops `engine`'s listeners from every event that has some (the engine is going).
    void DropAll(const Engine& engine);

  private:
    friend class EventBase;
    std::vector<EventBase*> events_;
};

/// The part of every event that keeps track of the engines listening to it.
class EventBase {
  public:
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
    /// Where the event is declared ("player/PlayerInput.h:14"), for messages.
    const char* where() const { return where_; }
    int line() const { return line_; }

  protected:
    EventBase(const char* file, int line);
    virtual ~EventBase();
    /// Notes that the current engine has a listener here; returns that engine.
    const Engine* Join();
    /// The current engine (the one whose listeners a raise calls).
    static const Engine* CurrentEngine();
    /// Warns once that a destroyed listener of `type` was still subscribed.
    void WarnDestroyedListener(const std::type_info& type) const;
    virtual void DropListenersOf(const Engine& engine) = 0;

  private:
    friend class EventRegistry;
    const char* where_;
    int line_;
    std::vector<const Engine*> engines_;  // usually one
};

template <class... Args>
class Event : public EventBase {
  public:
    using Handler = std::function<void(Args...)>;

    // The declaration's place names the event in messages (the compilers' builtins: the
    // standard library's source_location is not there with every compiler we build with).
    Event(const char* file = __builtin_FILE(), int line = __builtin_LINE())
        : EventBase(file, line), listeners_(std::make_unique<List>()) {
        listeners_->push_back({nullptr, MethodKey{}, &CallNothing, nullptr, nullptr, {}, nullptr});
    }
    ~Event() override = default;

    /// Subscribes `object->method`; the pair is its identity for Unsubscribe. A scene object or
    /// component is held through its Ref (see the top of this file).
    template <class T, class R>
    void Subscribe(T* object, R (T::*method)(Args...)) {
        Listener l{object, Key(method), &CallMember<T, R>, nullptr, nullptr, {}, nullptr};
        if constexpr (std::is_base_of_v<Object, T>) {
            l.guard = Ref<Object>(object);
            l.type = &typeid(*object);
        }
        Add(std::move(l));
    }
    /// Removes the most recent subscription of `object->method`, if any.
    template <class T, class R>
    void Unsubscribe(T* object, R (T::*method)(Args...)) {
        RemoveLast(object, Key(method));
    }
    /// Subscribes a free function.
    void Subscribe(void (*fn)(Args...)) {
        Add({nullptr, Key(fn), &CallFree, nullptr, nullptr, {}, nullptr});
    }
    void Unsubscribe(void (*fn)(Args...)) { RemoveLast(nullptr, Key(fn)); }
    /// Subscribes a callable whose identity is `owner` (unsubscribe with UnsubscribeOwner).
    void SubscribeOwned(const void* owner, Handler handler) {
        Add({owner,
             MethodKey{},
             &CallFunction,
             std::make_shared<Handler>(std::move(handler)),
             nullptr,
             {},
             nullptr});
    }
    void UnsubscribeOwner(const void* owner) { RemoveLast(owner, MethodKey{}); }

    /// Calls every listener of the current engine in subscription order, over the list as it
    /// was at the start.
    void Invoke(Args... args) const {
        const Engine* engine = CurrentEngine();
        ++raising_;
        const List& list = *listeners_;
        for (size_t i = 0; i < list.size(); ++i) {
            const Listener& l = list[i];
            if (l.engine != engine && l.engine)
                continue;
            if (l.type && !l.guard) {
                const_cast<Event*>(this)->DropDestroyed(l);
                continue;
            }
            l.call(l, args...);
        }
        if (--raising_ == 0)
            retired_.clear();
    }
    void operator()(Args... args) const { Invoke(args...); }

    /// Listeners of the current engine, including the initial do-nothing handler.
    size_t ListenerCount() const {
        const Engine* engine = CurrentEngine();
        size_t n = 0;
        for (const Listener& l : *listeners_)
            n += !l.engine || l.engine == engine;
        return n;
    }
    /// Returns the event to its start for the current engine: its listeners go, the
    /// do-nothing handler stays.
    void Reset() {
        const Engine* engine = CurrentEngine();
        RemoveWhere([&](const Listener& l) { return l.engine == engine; }, true);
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
        const Engine* engine;               // null only for the do-nothing handler
        Ref<Object> guard;                  // the subscribed object, when it is an engine object
        const std::type_info* type;         // its type, for the warning; null when unguarded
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
        l.engine = Join();
        if (raising_ > 0) {
            auto copy = std::make_unique<List>(*listeners_);
            copy->push_back(std::move(l));
            Replace(std::move(copy));
        } else {
            listeners_->push_back(std::move(l));
        }
    }
    template <class Match>
    void RemoveWhere(Match&& match, bool all) {
        // Index 0 is the do-nothing handler, which is never removed.
        std::unique_ptr<List> copy;
        List* list = listeners_.get();
        for (size_t i = list->size(); i-- > 1;) {
            if (!match((*list)[i]))
                continue;
            if (raising_ > 0 && !copy) {
                copy = std::make_unique<List>(*listeners_);
                list = copy.get();
            }
            list->erase(list->begin() + static_cast<long>(i));
            if (!all)
                break;
        }
        if (copy)
            Replace(std::move(copy));
    }
    void RemoveLast(const void* object, const MethodKey& key) {
        const Engine* engine = CurrentEngine();
        RemoveWhere(
            [&](const Listener& l) {
                return l.object == object && l.method == key && l.engine == engine;
            },
            false);
    }
    // A destroyed object still subscribed: warned about once, then gone from the list (the
    // raise in progress, and any raise around it, skip it by its dead guard).
    void DropDestroyed(const Listener& dead) {
        bool present = false;
        for (const Listener& l : *listeners_)
            present |= &l == &dead || (l.object == dead.object && l.method == dead.method &&
                                       l.engine == dead.engine && !l.guard);
        if (!present)
            return;
        WarnDestroyedListener(*dead.type);
        const void* object = dead.object;
        MethodKey key = dead.method;
        const Engine* engine = dead.engine;
        RemoveWhere(
            [&](const Listener& l) {
                return l.object == object && l.method == key && l.engine == engine && l.type &&
                       !l.guard;
            },
            true);
    }
    void DropListenersOf(const Engine& engine) override {
        RemoveWhere([&](const Listener& l) { return l.engine == &engine; }, true);
    }

    std::unique_ptr<List> listeners_;
    mutable std::vector<std::unique_ptr<List>> retired_;
    mutable int raising_ = 0;
};

}  // namespace platform
