/*
 * Reads, writes and names template references, and hands instantiation to the scene loader with
 * the current engine. Reading fills either the path or the object and empties the other, so a
 * reference read from a file does not carry both. Writing gives back the same three forms: a path,
 * an object or null.
 */
#include "platform/assets/prefab.h"

#include "platform/assets/ref_fields.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/engine.h"

namespace platform {

std::string PrefabRef::Describe() const {
    if (!path.empty())
        return path;
    if (object)
        return "object '" + object->name() + "'";
    return "none";
}

SceneObject* Instantiate(const PrefabRef& prefab, Transform* parent) {
    return SceneLoader::InstantiateLive(Engine::Current(), prefab, parent);
}

void ReadCustom(JsonReader& r, const nlohmann::json& j, PrefabRef& ref) {
    if (j.is_null()) {
        ref = {};
    } else if (j.is_string()) {
        // Read whole now, so that a bad template fails the load of the file naming it rather
        // than a later instantiation in the middle of play.
        std::string error;
        if (!SceneLoader::CheckPrefab(Engine::Current(), j.get<std::string>(), error)) {
            r.Fail("cannot load template: " + error);
            return;
        }
        ref = {j.get<std::string>(), {}};
    } else if (j.is_object() && j.contains("object")) {
        Ref<SceneObject> o;
        r.Push("object");
        ReadValue(r, j["object"], o);
        r.Pop();
        // After a failed read the reference keeps its former value.
        if (r.ok())
            ref = {"", o};
    } else {
        r.Fail(std::string("expected a prefab path or {\"object\": \"id\"}, found ") +
               j.type_name());
    }
}

nlohmann::json WriteCustom(FieldWriter& w, const PrefabRef& ref) {
    if (!ref.path.empty())
        return ref.path;
    // The writer chooses the name, so a copied tree can refer to its own copy of the object.
    if (ref.object)
        return {{"object", w.ObjectName(ref.object.get())}};
    return nullptr;
}

}  // namespace platform
