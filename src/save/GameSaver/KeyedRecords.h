// Save and profile files hold every record by field name. The short positional form that
// asset files may use ([x, y, z]) is refused here: read by position, any array of the right
// length would pass for a whole save.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "platform/math/vec.h"
#include "platform/serialization/reflect.h"

namespace Orvane::GameSaver {

namespace detail {
template <class T>
void FindPositionalRecord(const nlohmann::json& j, T& probe, const std::string& path,
                          std::string& why) {
    if (!why.empty())
        return;
    if constexpr (platform::IsVector<T>::value) {
        if (!j.is_array())
            return;
        for (size_t i = 0; i < j.size() && why.empty(); ++i) {
            typename platform::IsVector<T>::Element element{};
            FindPositionalRecord(j[i], element, path + "[" + std::to_string(i) + "]", why);
        }
    } else if constexpr (platform::Reflectable<T> && !std::is_same_v<T, platform::Quat>) {
        if (j.is_array()) {
            why = (path.empty() ? std::string() : "field '" + path + "': ") +
                  "expected an object with named fields, found a list of values";
            return;
        }
        if (!j.is_object())
            return;  // the reader names the wrong kind
        platform::ForEachField(probe, [&](const char* name, auto& field) {
            auto it = j.find(name);
            if (it != j.end())
                FindPositionalRecord(*it, field, path.empty() ? name : path + "." + name, why);
        });
    }
}
}  // namespace detail

/// Why `j` cannot be a T of a save file (a record given as a list of values), or empty.
template <class T>
std::string PositionalRecordIn(const nlohmann::json& j) {
    T probe{};
    std::string why;
    detail::FindPositionalRecord(j, probe, "", why);
    return why;
}

}  // namespace Orvane::GameSaver
