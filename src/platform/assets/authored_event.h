// An event set in scene files: a list of calls (target object, component type, method name)
// invoked in order, plus listeners added from code. Methods are those a component type
// registered by name (see component_registration.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/ref_fields.h"

namespace platform {

class AuthoredEvent {
  public:
    struct Call {
        Ref<SceneObject> target;
        std::string component;
        std::string method;
        /// Passed to a method that takes one; absent for the argument-less ones.
        std::optional<int> argument;
    };
    /// Authored calls first, in order, then code listeners in the order added. Calls whose
    /// target is gone are skipped.
    void Invoke() const;
    void AddListener(const void* owner, std::function<void()> fn);
    void RemoveListener(const void* owner);
    void RemoveAllListeners() { listeners_.clear(); }
    const std::vector<Call>& calls() const { return calls_; }
    void AddCall(Call c) { calls_.push_back(std::move(c)); }

  private:
    friend void ReadCustom(JsonReader&, const nlohmann::json&, AuthoredEvent&);
    std::vector<Call> calls_;
    std::vector<std::pair<const void*, std::function<void()>>> listeners_;
};

/// Authored as [{"target": "id", "component": "Type", "method": "Name"}, ...], each call
/// optionally with "argument": N for a method that takes a whole number.
void ReadCustom(JsonReader& r, const nlohmann::json& j, AuthoredEvent& e);
nlohmann::json WriteCustom(FieldWriter& w, const AuthoredEvent& e);

}  // namespace platform
