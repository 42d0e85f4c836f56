// The one reflection mechanism: a type lists its fields, in declaration order, with
//   template <class V> void Reflect(V& v) { v("name", name); v.Required("count", count); }
// A field listed with Required must be present where the type is read from a file (tuning data,
// rig descriptions); the others keep their construction default when absent. JSON writers, JSON
// readers and the asset loader are visitors over that list.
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
    template <class T>
    void Required(const char*, T&) {}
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

/// Whether a field must be present in a file that lists the type.
enum class Presence { Optional, Required };

/// The visitor a Reflect list sees: `v(name, field)` and `v.Required(name, field)` both reach
/// `fn`, which takes (name, field) or (name, field, Presence).
template <class Fn>
class FieldVisitor {
  public:
    explicit FieldVisitor(Fn& fn) : fn_(fn) {}
    template <class T>
    void operator()(const char* name, T& field) {
        Visit(name, field, Presence::Optional);
    }
    template <class T>
    void Required(const char* name, T& field) {
        Visit(name, field, Presence::Required);
    }

  private:
    template <class T>
    void Visit(const char* name, T& field, Presence presence) {
        if constexpr (std::is_invocable_v<Fn&, const char*, T&, Presence>)
            fn_(name, field, presence);
        else
            fn_(name, field);
    }
    Fn& fn_;
};

/// Calls `fn(name, field)` (or `fn(name, field, presence)`) for every field of `obj` in
/// declaration order.
template <Reflectable T, class Fn>
void ForEachField(T& obj, Fn&& fn) {
    FieldVisitor<std::remove_reference_t<Fn>> v(fn);
    obj.Reflect(v);
}

}  // namespace platform
