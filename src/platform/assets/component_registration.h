// Registers a component type's name, so scene and prefab files can create it and read its
// authored fields (its Reflect list), and optionally methods for authored events:
//
//   RegisterComponent<RestartLevelButton>("RestartLevelButton")
//       .Method("Restart", &RestartLevelButton::Restart);
//
// An event may pass one whole number to a method registered with MethodWithInt (a haptic's
// type, say): {"target": "id", "component": "Type", "method": "Name", "argument": 3}.
//
// Each folder lists its types in one function (RegisterPlayerTypes(), ...), called from
// RegisterPlatformTypes() or RegisterGameTypes(). A type with
// `bool CheckFields(std::string& why) const` has its fields checked as a whole once read (a
// count past its bound, say): false fails the file with `why`.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>

#include "platform/assets/authored_event.h"
#include "platform/assets/ref_fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/serialization/field_write.h"
#include "platform/serialization/json_read.h"

namespace platform {

template <class T>
class ComponentRegistration {
  public:
    explicit ComponentRegistration(const char* name) {
        ComponentTypeInfo info;
        info.name = name;
        info.type = std::type_index(typeid(T));
        info.add = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
        if constexpr (Reflectable<T>) {
            info.read = [](Component& c, JsonReader& r, const nlohmann::json& j) {
                ReadValue(r, j, static_cast<T&>(c));
                if constexpr (requires(const T& t, std::string& why) { t.CheckFields(why); }) {
                    std::string why;
                    if (r.ok() && !static_cast<const T&>(c).CheckFields(why))
                        r.Fail(why);
                }
            };
            info.write = [](const Component& c, FieldWriter& w, nlohmann::json& out) {
                out = WriteValue(w, static_cast<const T&>(c));
            };
        } else {
            info.read = [](Component&, JsonReader& r, const nlohmann::json& j) {
                if (j.is_object() && !j.empty())
                    r.Fail("this component has no authored fields");
            };
            info.write = [](const Component&, FieldWriter&, nlohmann::json& out) {
                out = nlohmann::json::object();
            };
        }
        info_ = &TypeRegistry::Add(std::move(info));
    }
    /// Makes `method` callable from authored events under `name`.
    ComponentRegistration& Method(const char* name, void (T::*method)()) {
        info_->methods[name] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    /// Makes `method` callable from authored events under `name` with one whole-number
    /// argument in [min, max]; an event naming another value is refused when it is read.
    template <class Fn>
    ComponentRegistration& MethodWithInt(const char* name, Fn method, int min, int max) {
        info_->intMethods[name] = {[method](Component& c, int a) { method(static_cast<T&>(c), a); },
                                   min, max};
        return *this;
    }

  private:
    ComponentTypeInfo* info_;
};

/// Registers `T` under `name` (again: the same entry, its methods added to).
template <class T>
ComponentRegistration<T> RegisterComponent(const char* name) {
    return ComponentRegistration<T>(name);
}

}  // namespace platform
