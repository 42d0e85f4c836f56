// Writes reflected fields to JSON values: the mirror of json_read.h, used to copy objects and
// by tools. Types with custom storage provide `WriteCustom(FieldWriter&, const T&)` by ADL.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/math/vec.h"
#include "platform/serialization/reflect.h"

namespace platform {

class SceneObject;

/// Writing state: how references to scene objects are written.
class FieldWriter {
  public:
    virtual ~FieldWriter() = default;
    /// The text that names `object` for a reader of the same copy ("" for none).
    virtual std::string ObjectName(const SceneObject* object) = 0;
};

template <class T>
nlohmann::json WriteValue(FieldWriter& w, const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                  std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, Quat>) {
        return nlohmann::json::array({value.x, value.y, value.z, value.w});
    } else if constexpr (IsVector<T>::value) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : value)
            a.push_back(WriteValue(w, e));
        return a;
    } else if constexpr (Reflectable<T>) {
        nlohmann::json o = nlohmann::json::object();
        ForEachField(const_cast<T&>(value),
                     [&](const char* name, auto& field) { o[name] = WriteValue(w, field); });
        return o;
    } else {
        return WriteCustom(w, value);
    }
}

}  // namespace platform
