// Templates: a prefab file (assets/prefabs/*.prefab.json, the same format as a scene, one root
// object) or an existing scene object. Authored as "prefabs/Tile.prefab.json" or
// {"object": "id"} for an object of the same file.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {

struct PrefabRef {
    std::string path;         // prefab file below the assets root, or empty
    Ref<SceneObject> object;  // or an existing object to copy
    bool IsValid() const { return !path.empty() || static_cast<bool>(object); }
    /// "prefabs/Tile.prefab.json", the object's name, or "none".
    std::string Describe() const;
    bool operator==(const PrefabRef& o) const { return path == o.path && object == o.object; }
};

/// Instantiates a template in the current engine: on-create and on-enable of the new objects
/// run before this returns. Null (with an error logged) when the template is empty or bad.
SceneObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);

/// The component T of a new instance (null if it has none; the instance stays).
template <class T>
T* InstantiateFor(const PrefabRef& prefab, Transform* parent = nullptr) {
    SceneObject* o = Instantiate(prefab, parent);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace platform
