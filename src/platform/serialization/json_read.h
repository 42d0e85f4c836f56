// Reads JSON into reflected types. Missing keys keep the construction default (a field listed
// with Required is an error when missing); a value of the wrong kind is an error that names the
// file and the field path. Types with custom storage
// (references, assets) provide `ReadCustom(JsonReader&, const nlohmann::json&, T&)` found by ADL;
// enumerations may provide `bool IsKnownValue(T)` to reject values they do not list.
#pragma once

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math/vec.h"
#include "platform/serialization/reflect.h"

namespace platform {

/// Reading state: the file being read, the current field path and the first error.
class JsonReader {
  public:
    explicit JsonReader(std::string file = "<memory>") : file_(std::move(file)) {}
    virtual ~JsonReader() = default;

    bool ok() const { return error_.empty(); }
    /// "file: field 'a.b[2].c': message", or empty.
    const std::string& error() const { return error_; }
    const std::string& file() const { return file_; }
    std::string Path() const;

    /// Records the first error only; later ones are dropped so the message names the cause.
    void Fail(const std::string& message);

    void Push(std::string segment) { path_.push_back(std::move(segment)); }
    /// Pushes "[index]".
    void PushIndex(size_t index);
    void Pop() { path_.pop_back(); }

  private:
    std::string file_;
    std::vector<std::string> path_;
    std::string error_;
};

template <class T>
void ReadValue(JsonReader& r, const nlohmann::json& j, T& value);

namespace detail {
inline const char* KindName(const nlohmann::json& j) {
    return j.type_name();
}

template <class T>
void ReadNumber(JsonReader& r, const nlohmann::json& j, T& value) {
    if (!j.is_number()) {
        r.Fail(std::string("expected a number, found ") + KindName(j));
        return;
    }
    if constexpr (std::is_floating_point_v<T>) {
        double d = j.get<double>();
        if (!std::isfinite(d) ||
            std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
            r.Fail("number " + j.dump() + " is out of range");
            return;
        }
        value = static_cast<T>(d);
    } else {
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (d != std::floor(d)) {
                r.Fail("expected a whole number, found " + j.dump());
                return;
            }
        }
        // Range check in long double so 64-bit limits compare exactly.
        long double d = j.is_number_unsigned()  ? static_cast<long double>(j.get<uint64_t>())
                        : j.is_number_integer() ? static_cast<long double>(j.get<int64_t>())
                                                : static_cast<long double>(j.get<double>());
        if (d < static_cast<long double>(std::numeric_limits<T>::lowest()) ||
            d > static_cast<long double>(std::numeric_limits<T>::max())) {
            r.Fail("number " + j.dump() + " is out of range");
            return;
        }
        value = static_cast<T>(d);
    }
}
}  // namespace detail

template <class T>
void ReadValue(JsonReader& r, const nlohmann::json& j, T& value) {
    if (!r.ok())
        return;
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean())
            r.Fail(std::string("expected true or false, found ") + detail::KindName(j));
        else
            value = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        detail::ReadNumber(r, j, raw);
        if (!r.ok())
            return;
        // An enumeration that lists its values (`IsKnownValue(T)`, found by ADL) refuses others.
        if constexpr (requires(T e) { IsKnownValue(e); }) {
            if (!IsKnownValue(static_cast<T>(raw))) {
                r.Fail("unknown value " + j.dump());
                return;
            }
        }
        value = static_cast<T>(raw);
    } else if constexpr (std::is_arithmetic_v<T>) {
        detail::ReadNumber(r, j, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string())
            r.Fail(std::string("expected a string, found ") + detail::KindName(j));
        else
            value = j.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) {
            r.Fail(std::string("expected an array, found ") + detail::KindName(j));
            return;
        }
        T out;
        out.reserve(j.size());
        for (size_t i = 0; i < j.size() && r.ok(); ++i) {
            r.PushIndex(i);
            typename IsVector<T>::Element element{};
            ReadValue(r, j[i], element);
            r.Pop();
            out.push_back(std::move(element));
        }
        if (r.ok())
            value = std::move(out);
    } else if constexpr (std::is_same_v<T, Quat>) {
        // Rotations are authored as Euler degrees [x, y, z], or as a quaternion [x, y, z, w].
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float v[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < j.size() && r.ok(); ++i) {
                r.PushIndex(i);
                detail::ReadNumber(r, j[i], v[i]);
                r.Pop();
            }
            if (r.ok())
                value = j.size() == 3 ? Quat::Euler(v[0], v[1], v[2])
                                      : Quat{v[0], v[1], v[2], v[3]}.Normalized();
        } else {
            r.Fail(std::string("expected [x, y, z] Euler degrees or [x, y, z, w], found ") +
                   detail::KindName(j));
        }
    } else if constexpr (Reflectable<T>) {
        if (j.is_array()) {
            // Short form of a small record: its fields by position, e.g. [x, y, z].
            size_t count = 0;
            ForEachField(value, [&](const char*, auto&) { ++count; });
            if (j.size() != count) {
                r.Fail("expected an array of " + std::to_string(count) + " values, found " +
                       std::to_string(j.size()));
                return;
            }
            size_t i = 0;
            ForEachField(value, [&](const char* name, auto& field) {
                if (!r.ok())
                    return;
                r.Push(name);
                ReadValue(r, j[i++], field);
                r.Pop();
            });
            return;
        }
        if (!j.is_object()) {
            r.Fail(std::string("expected an object, found ") + detail::KindName(j));
            return;
        }
        ForEachField(value, [&](const char* name, auto& field, Presence presence) {
            if (!r.ok())
                return;
            auto it = j.find(name);
            r.Push(name);
            if (it != j.end())
                ReadValue(r, *it, field);
            else if (presence == Presence::Required)
                r.Fail("missing field");
            // else: keeps the construction default
            r.Pop();
        });
    } else {
        ReadCustom(r, j, value);
    }
}

/// Reads `j` into `out`; returns false and leaves the message in `r.error()` on failure.
template <class T>
bool ReadJson(JsonReader& r, const nlohmann::json& j, T& out) {
    ReadValue(r, j, out);
    return r.ok();
}

}  // namespace platform
