// Authored fields that point at other things: Ref<T> to an object of the same file (or a
// component on it), AssetRef<T> to a data asset, PrefabRef to a template. A reference that
// cannot be resolved is a load error naming the file and the field.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>

#include "platform/assets/prefab.h"
#include "platform/assets/resources.h"
#include "platform/core/printable.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/serialization/field_write.h"
#include "platform/serialization/json_read.h"

namespace platform {

/// A reader that can resolve object names of the file being read: "id", "id/Child/Grandchild"
/// (children by name below an object with that id) or "#<instance id>" (a live object).
class ObjectReader : public JsonReader {
  public:
    using JsonReader::JsonReader;
    virtual SceneObject* FindObject(const std::string& name) = 0;
};

/// A shared, read-only data asset loaded from a JSON file below the assets root.
template <class T>
struct AssetRef {
    std::string path;
    std::shared_ptr<const T> asset;
    const T* get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    const T& operator*() const { return *asset; }
    explicit operator bool() const { return asset != nullptr; }
};

namespace detail {
template <class T>
std::string TypeLabel() {
    if (const auto* info = TypeRegistry::Find(typeid(T)))
        return info->name;
    return typeid(T).name();
}
}  // namespace detail

template <class T>
void ReadCustom(JsonReader& r, const nlohmann::json& j, Ref<T>& ref) {
    if (j.is_null()) {
        ref.reset();
        return;
    }
    if (!j.is_string()) {
        r.Fail(std::string("expected an object name, found ") + j.type_name());
        return;
    }
    auto* objects = dynamic_cast<ObjectReader*>(&r);
    if (!objects) {
        r.Fail("object references can only be read in a scene or prefab file");
        return;
    }
    std::string name = j.get<std::string>();
    SceneObject* o = objects->FindObject(name);
    if (!o) {
        r.Fail("no object " + Quoted(name) + " in this file");
        return;
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
        ref = Ref<T>(o);
    } else if constexpr (std::is_same_v<T, Transform>) {
        ref = Ref<T>(&o->transform());
    } else {
        T* c = o->GetComponent<T>();
        if (!c) {
            r.Fail("object " + Quoted(name) + " has no " + detail::TypeLabel<T>() + " component");
            return;
        }
        ref = Ref<T>(c);
    }
}

template <class T>
nlohmann::json WriteCustom(FieldWriter& w, const Ref<T>& ref) {
    T* p = ref.get();
    if (!p)
        return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>)
        return w.ObjectName(p);
    else
        return w.ObjectName(&p->sceneObject());
}

template <class T>
void ReadCustom(JsonReader& r, const nlohmann::json& j, AssetRef<T>& ref) {
    if (j.is_null()) {
        ref = {};
        return;
    }
    if (!j.is_string()) {
        r.Fail(std::string("expected an asset path, found ") + j.type_name());
        return;
    }
    std::string error;
    auto asset = AssetCache::Load<T>(j.get<std::string>(), &error);
    if (!asset) {
        r.Fail("cannot load asset: " + error);
        return;
    }
    ref = {j.get<std::string>(), std::move(asset)};
}

template <class T>
nlohmann::json WriteCustom(FieldWriter&, const AssetRef<T>& ref) {
    return ref.path.empty() ? nlohmann::json(nullptr) : nlohmann::json(ref.path);
}

void ReadCustom(JsonReader& r, const nlohmann::json& j, PrefabRef& ref);
nlohmann::json WriteCustom(FieldWriter& w, const PrefabRef& ref);

}  // namespace platform
