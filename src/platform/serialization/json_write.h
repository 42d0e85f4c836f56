// Writes reflected data as compact JSON text: fields in declaration order, no spaces or line
// breaks, integers and enumerations as decimals, `true`/`false`, lists as arrays and nested
// records as objects. The mirror of json_read.h for plain data (saves, tools); types with
// custom storage provide `AppendJsonCustom(std::string&, const T&)` found by ADL.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/math/vec.h"
#include "platform/serialization/reflect.h"

namespace platform {

/// Appends `text` as a JSON string literal: quotes, backslashes and control characters
/// escaped; other characters kept as UTF-8, with invalid byte sequences replaced by U+FFFD so
/// that every written text reads back.
void AppendJsonString(std::string& out, std::string_view text);

/// Appends a float or double in its shortest form that reads back to the same value; whole
/// values keep a ".0" and non-finite values are written as `null`.
void AppendJsonFloat(std::string& out, double value, bool single);

template <class T>
void AppendJson(std::string& out, const T& value);

namespace detail {
template <class T>
void AppendInteger(std::string& out, T value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}
}  // namespace detail

template <class T>
void AppendJson(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        detail::AppendInteger(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendJsonFloat(out, static_cast<double>(value), std::is_same_v<T, float>);
    } else if constexpr (std::is_same_v<T, char>) {
        // A lone char is a small number in the reader too.
        detail::AppendInteger(out, static_cast<int>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        detail::AppendInteger(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendJsonString(out, value);
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first)
                out += ',';
            first = false;
            AppendJson(out, element);
        }
        out += ']';
    } else if constexpr (std::is_same_v<T, Quat>) {
        // The reader takes rotations as [x, y, z, w].
        out += '[';
        AppendJson(out, value.x);
        out += ',';
        AppendJson(out, value.y);
        out += ',';
        AppendJson(out, value.z);
        out += ',';
        AppendJson(out, value.w);
        out += ']';
    } else if constexpr (Reflectable<T>) {
        out += '{';
        bool first = true;
        // Reflect() is not const, but visiting only reads the fields.
        ForEachField(const_cast<T&>(value), [&](const char* name, const auto& field) {
            if (!first)
                out += ',';
            first = false;
            AppendJsonString(out, name);
            out += ':';
            AppendJson(out, field);
        });
        out += '}';
    } else {
        AppendJsonCustom(out, value);
    }
}

/// The compact JSON text of `value`.
template <class T>
std::string WriteJsonText(const T& value) {
    std::string out;
    AppendJson(out, value);
    return out;
}

}  // namespace platform
