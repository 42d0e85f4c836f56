// Records whose every field must be present in the file (tuning data, rig descriptions):
// such a type lists its fields with `template <class V> void Fields(V&)` instead of Reflect
// and declares `NUTRUN_REQUIRED_FIELDS(Type)` inside; a missing field is then a load error
// naming it, where a Reflect type would keep the construction default.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/serialization/field_write.h"
#include "platform/serialization/json_read.h"

namespace platform {

template <class T>
void ReadRequiredFields(JsonReader& r, const nlohmann::json& j, T& value) {
    if (!j.is_object()) {
        r.Fail(std::string("expected an object, found ") + j.type_name());
        return;
    }
    value.Fields([&](const char* name, auto& field) {
        if (!r.ok())
            return;
        r.Push(name);
        auto it = j.find(name);
        if (it == j.end())
            r.Fail("missing field");
        else
            ReadValue(r, *it, field);
        r.Pop();
    });
}

template <class T>
nlohmann::json WriteRequiredFields(FieldWriter& w, T& value) {
    nlohmann::json o = nlohmann::json::object();
    value.Fields([&](const char* name, auto& field) { o[name] = WriteValue(w, field); });
    return o;
}

}  // namespace platform

#define NUTRUN_REQUIRED_FIELDS(Type)                                                      \
    friend void ReadCustom(::platform::JsonReader& r, const nlohmann::json& j, Type& v) { \
        ::platform::ReadRequiredFields(r, j, v);                                          \
    }                                                                                     \
    friend nlohmann::json WriteCustom(::platform::FieldWriter& w, const Type& v) {        \
        return ::platform::WriteRequiredFields(w, const_cast<Type&>(v));                  \
    }
