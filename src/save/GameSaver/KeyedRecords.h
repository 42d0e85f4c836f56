// Save and profile files hold every record by field name. The short positional form that
// asset files may use ([x, y, z]) is refused here: read by position, any array of the right
// length would pass for a whole save.
#pragma once

#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/math/vec.h"
#include "platform/serialization/json_read.h"
#include "platform/serialization/reflect.h"

namespace Orvane::GameSaver {

/// Fails `r` at the first record of `j` (a T, or inside it) given as a list of values.
template <class T>
void RefusePositionalRecords(platform::JsonReader& r, const nlohmann::json& j, T& probe) {
    if (!r.ok())
        return;
    if constexpr (platform::IsVector<T>::value) {
        if (!j.is_array())
            return;
        for (size_t i = 0; i < j.size() && r.ok(); ++i) {
            typename platform::IsVector<T>::Element element{};
            r.PushIndex(i);
            RefusePositionalRecords(r, j[i], element);
            r.Pop();
        }
    } else if constexpr (platform::Reflectable<T> && !std::is_same_v<T, platform::Quat>) {
        if (j.is_array()) {
            r.Fail("expected an object with named fields, found a list of values");
            return;
        }
        if (!j.is_object())
            return;  // the reader names the wrong kind
        platform::ForEachField(probe, [&](const char* name, auto& field) {
            auto it = j.find(name);
            if (it == j.end() || !r.ok())
                return;
            r.Push(name);
            RefusePositionalRecords(r, *it, field);
            r.Pop();
        });
    }
}

/// ReadValue for save files: records by field name only.
template <class T>
void ReadKeyedValue(platform::JsonReader& r, const nlohmann::json& j, T& value) {
    RefusePositionalRecords(r, j, value);
    platform::ReadValue(r, j, value);
}

}  // namespace Orvane::GameSaver
