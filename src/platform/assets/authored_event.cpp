#include "platform/assets/authored_event.h"

#include <typeindex>

#include "platform/core/printable.h"
#include "platform/core/type_registry.h"

namespace platform {

void AuthoredEvent::Invoke() const {
    auto calls = calls_;
    for (const auto& c : calls) {
        SceneObject* target = c.target.get();
        if (!target)
            continue;
        const auto* info = TypeRegistry::Find(c.component);
        if (!info)
            continue;
        auto m = info->methods.find(c.method);
        if (m == info->methods.end())
            continue;
        for (auto& comp : target->components())
            if (comp->IsAlive() && std::type_index(typeid(*comp)) == info->type) {
                m->second(*comp);
                break;
            }
    }
    auto listeners = listeners_;
    for (auto& [owner, fn] : listeners)
        fn();
}

void AuthoredEvent::AddListener(const void* owner, std::function<void()> fn) {
    listeners_.emplace_back(owner, std::move(fn));
}

void AuthoredEvent::RemoveListener(const void* owner) {
    for (size_t i = listeners_.size(); i-- > 0;)
        if (listeners_[i].first == owner) {
            listeners_.erase(listeners_.begin() + static_cast<long>(i));
            return;
        }
}

void ReadCustom(JsonReader& r, const nlohmann::json& j, AuthoredEvent& e) {
    if (!j.is_array()) {
        r.Fail(std::string("expected an array of calls, found ") + j.type_name());
        return;
    }
    std::vector<AuthoredEvent::Call> calls;
    for (size_t i = 0; i < j.size() && r.ok(); ++i) {
        const auto& c = j[i];
        r.PushIndex(i);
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
            if (r.ok() && !info)
                r.Fail("unknown component type " + Quoted(call.component));
            if (r.ok() && !info->methods.count(call.method))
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
    for (const auto& c : e.calls())
        a.push_back({{"target", w.ObjectName(c.target.get())},
                     {"component", c.component},
                     {"method", c.method}});
    return a;
}

}  // namespace platform
