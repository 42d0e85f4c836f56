// Scene and prefab files: JSON lists of objects with transforms, components and their authored
// fields. Format (scene and prefab alike; a prefab has one root):
//
//   {"objects": [
//     {"id": "player", "name": "Player", "parent": "root", "active": true, "tag": "Untagged",
//      "layer": 0, "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "PlayerMovement", "enabled": true, "fields": {...}}]},
//     {"id": "tile", "prefab": "prefabs/Tile.prefab.json", "parent": "track",
//      "position": [0, 0, 10]},
//     {"object": "tile/Marker", "components": [...]}
//   ]}
//
// An entry with "object" adds its components to an object listed above, or to an object inside
// a prefab instance listed above, instead of making a new one.
//
// Parents are listed before their children. Field references name objects by "id", by
// "id/Child/Grandchild", or a template by prefab path. Any error (bad JSON, unknown component,
// missing reference, wrong field kind) names the file and the field, and nothing goes live.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/prefab.h"
#include "platform/core/engine.h"

namespace platform {

class SceneLoader {
  public:
    /// Loads the scene file (path below the assets root) as held objects of scene `handle`.
    static bool LoadSceneFile(Engine& engine, const std::string& path, int handle,
                              std::vector<SceneObject*>& roots, std::string& error);
    /// Loads objects from parsed JSON; `name` is used in error messages.
    static bool LoadObjects(Engine& engine, const nlohmann::json& file, const std::string& name,
                            int handle, Transform* parent, std::vector<SceneObject*>& roots,
                            std::string& error);
    /// A held (not yet live) instance of a template; null with `error` set on failure.
    static SceneObject* InstantiateHeld(Engine& engine, const PrefabRef& prefab, Transform* parent,
                                        std::string& error);
    /// A live instance: `prepare` (when given) sees it before its hooks run; null with an
    /// error logged on failure.
    static SceneObject* InstantiateLive(Engine& engine, const PrefabRef& prefab, Transform* parent,
                                        const std::function<void(SceneObject&)>& prepare = {});
    /// A held copy of a live object tree.
    static SceneObject* CloneHeld(Engine& engine, const SceneObject& original, Transform* parent,
                                  std::string& error);
    /// Parsed prefab file, cached in `engine`; null with `error` set when missing or not JSON.
    static const nlohmann::json* PrefabJson(Engine& engine, const std::string& path,
                                            std::string& error);
    /// Reads the prefab at `path` whole, as an instantiation would (objects, components,
    /// fields, included prefabs), without keeping it; the result is cached with the prefab.
    static bool CheckPrefab(Engine& engine, const std::string& path, std::string& error);
    /// Forgets the current engine's parsed and checked prefabs (files changed under a run).
    static void ClearCache();
    /// Makes `engine` load its scene files and copy its objects with this loader.
    static void Install(Engine& engine);
};

}  // namespace platform
