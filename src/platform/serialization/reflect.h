// The one reflection mechanism: a type lists its fields, in declaration order, with
//   template <class V> void Reflect(V& v) { v("name", name); v("count", count); }
// JSON writers, JSON readers and the asset loader are visitors over that list.
#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

namespace detail {
/// A visitor that accepts any field; used only to test whether a type is reflectable.
struct AnyFieldVisitor {
    template <class T>
    void operator()(const char*, T&) {}
};
}  // namespace detail

/// A type with `template <class V> void Reflect(V&)` listing its fields.
template <class T>
concept Reflectable = requires(T& t, detail::AnyFieldVisitor& v) {
    t.Reflect(v);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

/// Kinds of leaf fields that every serializer understands.
template <class T>
concept ScalarField = std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
    std::is_same_v<T, std::string>;

/// Calls `fn(name, field)` for every field of `obj` in declaration order.
template <Reflectable T, class Fn>
void ForEachField(T& obj, Fn&& fn) {
    obj.Reflect(fn);
}

}  // namespace platform
