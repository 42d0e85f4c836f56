/*
 * Runs and serializes an event made of two kinds of handlers: calls authored in data, which name a
 * target object, a component type and a method, and listeners added by code. Reading checks each
 * call against the type registry and reports errors at its JSON path. Invoking looks the names up
 * again, and skips a call whose target, type or method is not found. Authored calls run before
 * listeners.
 */
#include "platform/assets/authored_event.h"

#include <typeindex>

#include "platform/core/printable.h"
#include "platform/core/type_registry.h"

namespace platform {

void AuthoredEvent::Invoke() const {
    // Iterates over a copy, since a handler may change this event while it runs. The lambda below
    // also refers into this copy.
    auto calls = calls_;
    for (const auto& c : calls) {
        SceneObject* target = c.target.get();
        if (!target)
            continue;
        const auto* info = TypeRegistry::Find(c.component);
        if (!info)
            continue;
        std::function<void(Component&)> call;
        if (c.argument) {
            auto m = info->intMethods.find(c.method);
            if (m == info->intMethods.end())
                continue;
            call = [m, &c](Component& comp) { m->second.call(comp, *c.argument); };
        } else {
            auto m = info->methods.find(c.method);
            if (m == info->methods.end())
                continue;
            call = m->second;
        }
        for (auto& owned : target->components()) {
            Component& comp = *owned;
            // Compares the exact dynamic type, so a component of a derived class does not match.
            // Only the first living match is called, and the loop ends right after the call, so a
            // handler that changes the object's components does not disturb the iteration.
            if (comp.IsAlive() && std::type_index(typeid(comp)) == info->type) {
                call(comp);
                break;
            }
        }
    }
    // Copied after the authored calls, so a listener they add runs in this same invocation. One
    // removed by another listener during the loop below still runs this time.
    auto listeners = listeners_;
    for (auto& [owner, fn] : listeners)
        fn();
}

void AuthoredEvent::AddListener(const void* owner, std::function<void()> fn) {
    listeners_.emplace_back(owner, std::move(fn));
}

// Takes away only the newest listener of `owner`: after two adds, two removes are needed. An
// unknown owner changes nothing.
void AuthoredEvent::RemoveListener(const void* owner) {
    for (size_t i = listeners_.size(); i-- > 0;)
        if (listeners_[i].first == owner) {
            listeners_.erase(listeners_.begin() + static_cast<long>(i));
            return;
        }
}

namespace {

// The argument of a call to a method that takes a whole number, within the method's range.
void ReadArgument(JsonReader& r, const nlohmann::json& a, const ComponentTypeInfo& info,
                  AuthoredEvent::Call& call) {
    auto m = info.intMethods.find(call.method);
    if (m == info.intMethods.end()) {
        r.Fail(Printable(call.component) + " has no event method " + Quoted(call.method) +
               " taking an argument");
        return;
    }
    r.Push("argument");
    // The type is tested first so that 2.5 or "3" is reported as such instead of being converted.
    // Both bounds are inclusive: with a range of 0..3, 3 passes and 4 fails.
    if (!a.is_number_integer())
        r.Fail(std::string("expected a whole number, found ") + a.type_name());
    else if (a.get<int64_t>() < m->second.min || a.get<int64_t>() > m->second.max)
        r.Fail(std::to_string(a.get<int64_t>()) + " is outside " + std::to_string(m->second.min) +
               ".." + std::to_string(m->second.max));
    else
        call.argument = a.get<int>();
    r.Pop();
}

}  // namespace

// Calls gather in a local list and replace the event's own only when every one was read without
// error, so a failed read leaves `e` as it was. An empty array clears the calls.
void ReadCustom(JsonReader& r, const nlohmann::json& j, AuthoredEvent& e) {
    if (!j.is_array()) {
        r.Fail(std::string("expected an array of calls, found ") + j.type_name());
        return;
    }
    std::vector<AuthoredEvent::Call> calls;
    for (size_t i = 0; i < j.size() && r.ok(); ++i) {
        const auto& c = j[i];
        r.PushIndex(i);
        // The object test must come first, as `value` throws on other JSON types. A missing key
        // yields null, which fails the string test.
        if (!c.is_object() || !c.value("component", nlohmann::json()).is_string() ||
            !c.value("method", nlohmann::json()).is_string() || !c.contains("target")) {
            r.Fail("expected {\"target\": \"id\", \"component\": \"Type\", \"method\": \"Name\"}");
        } else {
            AuthoredEvent::Call call;
            call.component = c["component"].get<std::string>();
            call.method = c["method"].get<std::string>();
            r.Push("target");
            ReadValue(r, c["target"], call.target);
            r.Pop();
            const auto* info = TypeRegistry::Find(call.component);
            // Failing here makes `ok()` false, which keeps the branches below from dereferencing a
            // null `info`.
            if (r.ok() && !info)
                r.Fail("unknown component type " + Quoted(call.component));
            if (r.ok() && c.contains("argument"))
                ReadArgument(r, c["argument"], *info, call);
            else if (r.ok() && !info->methods.count(call.method))
                r.Fail(Printable(call.component) + " has no event method " + Quoted(call.method));
            calls.push_back(std::move(call));
        }
        r.Pop();
    }
    if (r.ok())
        e.calls_ = std::move(calls);
}

nlohmann::json WriteCustom(FieldWriter& w, const AuthoredEvent& e) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& c : e.calls()) {
        nlohmann::json call = {{"target", w.ObjectName(c.target.get())},
                               {"component", c.component},
                               {"method", c.method}};
        // Written only when present, because the key's presence decides on reading whether the
        // method is looked up among those taking a number.
        if (c.argument)
            call["argument"] = *c.argument;
        a.push_back(std::move(call));
    }
    return a;
}

}  // namespace platform
