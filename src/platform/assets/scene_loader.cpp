/*
 * Turns scene and prefab JSON into held objects, whose hooks have not run yet, and copies existing
 * objects by writing them as the same JSON and reading that back. All of these end in LoadInto,
 * which creates objects and components first and reads component fields afterwards. A nested
 * prefab comes back in through InstantiateTemplate, which carries the chain of enclosing paths.
 * Parsed prefabs and check results are kept per engine. Held objects start to run when they are
 * passed to MakeLive, as InstantiateLive and the installed cloner do.
 */
#include "platform/assets/scene_loader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <typeindex>

#include "platform/assets/asset_json.h"
#include "platform/assets/authored_event.h"
#include "platform/assets/ref_fields.h"
#include "platform/assets/sprites.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/core/type_registry.h"
#include "platform/serialization/json_file.h"

namespace platform {

namespace {

/// Reading context of one file: its object ids, and (for copies) live objects by instance id.
class FileReader : public ObjectReader {
  public:
    FileReader(std::string file, Engine& engine) : ObjectReader(std::move(file)), engine_(engine) {}
    std::map<std::string, SceneObject*> ids;
    /// The prefabs being instantiated around this file, outermost first.
    std::vector<std::string> chain;

    SceneObject* FindObject(const std::string& name) override {
        // "#57" means the live object with instance id 57, looked up across the whole engine.
        // CloneWriter produces such names for objects outside the copied tree.
        if (!name.empty() && name[0] == '#') {
            long long id = std::atoll(name.c_str() + 1);
            for (SceneObject* o : engine_.AllObjects())
                if (o->GetInstanceID() == id)
                    return o;
            return nullptr;
        }
        // "hamster/Ragdoll/Head Body" splits into the id "hamster" and the child path
        // "Ragdoll/Head Body". Without a slash, substr(0, npos) gives the whole name.
        auto slash = name.find('/');
        auto it = ids.find(name.substr(0, slash));
        if (it == ids.end())
            return nullptr;
        if (slash == std::string::npos)
            return it->second;
        Transform* t = it->second->transform().Find(name.substr(slash + 1));
        return t ? &t->sceneObject() : nullptr;
    }

  private:
    Engine& engine_;
};

// A component whose fields wait for the second pass of LoadInto.
struct PendingFields {
    Component* component;
    const ComponentTypeInfo* info;
    // Points into the file's JSON, or to a static empty object, so that JSON must stay alive and
    // unchanged until the second pass ends.
    const nlohmann::json* fields;
    // Where the fields stand in the file, kept so that an error in the second pass still names the
    // place.
    std::string path;
};

struct PrefabCacheState {
    std::map<std::string, std::shared_ptr<nlohmann::json>> cache;
};
std::map<std::string, std::shared_ptr<nlohmann::json>>& PrefabCache(Engine& engine) {
    return engine.State<PrefabCacheState>().cache;
}

/// Prefabs checked whole (every object, component and field): the error, or "" when sound;
/// a prefab being checked has no entry yet and counts as sound to the references inside it.
struct PrefabChecks {
    std::map<std::string, std::string> results;
    std::vector<std::string> inProgress;
};
PrefabChecks& Checks(Engine& engine) {
    return engine.State<PrefabChecks>();
}

/// Prefabs include prefabs; deeper than this is taken for a mistake, as a cycle is.
constexpr size_t kMaxPrefabDepth = 16;

// For error texts: a chain of A and B with A next gives "A -> B -> A".
std::string Chain(const std::vector<std::string>& chain, const std::string& next) {
    std::string text;
    for (const std::string& p : chain)
        text += p + " -> ";
    return text + next;
}

// Declared early because the two call each other: LoadInto builds nested prefabs with it, and it
// loads their files through LoadInto.
SceneObject* InstantiateTemplate(Engine& engine, const std::string& path, Transform* parent,
                                 std::vector<std::string> chain, std::string& error);

// An absent key leaves `out` as it was, so the caller's initial value is the default. It also
// returns true then, even if the reader failed earlier, so callers that ignore the result test
// r.ok() after a group of reads.
template <class T>
bool ReadKey(FileReader& r, const nlohmann::json& o, const char* key, T& out) {
    auto it = o.find(key);
    if (it == o.end())
        return true;
    r.Push(key);
    ReadValue(r, *it, out);
    r.Pop();
    return r.ok();
}

// Starts from the object's present values, so an entry that places a prefab and gives only
// "position" keeps the prefab's own name, tag, layer and scale. Everything is read and checked
// before the first setter, so a bad key leaves the object unchanged.
void ApplyObjectKeys(FileReader& r, const nlohmann::json& o, SceneObject& obj) {
    std::string name = obj.name(), tag = obj.tag();
    int layer = obj.layer();
    bool active = obj.activeSelf();
    Vec3 position = obj.transform().localPosition(), scale = obj.transform().localScale();
    Quat rotation = obj.transform().localRotation();
    if (!ReadKey(r, o, "name", name) || !ReadKey(r, o, "tag", tag) ||
        !ReadKey(r, o, "layer", layer) || !ReadKey(r, o, "active", active) ||
        !ReadKey(r, o, "position", position) || !ReadKey(r, o, "rotation", rotation) ||
        !ReadKey(r, o, "scale", scale))
        return;
    if (layer < 0 || layer > 31) {
        r.Push("layer");
        r.Fail("layer " + std::to_string(layer) + " is outside 0..31");
        r.Pop();
        return;
    }
    obj.SetName(name);
    obj.SetTag(tag);
    obj.SetLayer(layer);
    obj.SetActive(active);  // held: no hooks run
    obj.transform().SetLocalPosition(position);
    obj.transform().SetLocalRotation(rotation);
    obj.transform().SetLocalScale(scale);
}

/// A component of `info`'s kind already on `obj` when that kind is carried once per object.
const Component* Twin(const SceneObject& obj, const ComponentTypeInfo& info) {
    for (const auto& owned : obj.components()) {
        const Component& c = *owned;
        // typeid on the reference gives the dynamic type, and it must match exactly: a component
        // of a derived type is not a twin.
        if (c.IsAlive() && std::type_index(typeid(c)) == info.type && c.OncePerObject())
            return &c;
    }
    return nullptr;
}

// Builds the file's objects in two passes. On false the reader holds the error, and the objects
// made so far remain in `roots` for the caller to destroy.
bool LoadInto(Engine& engine, FileReader& r, const nlohmann::json& file, int handle,
              Transform* externalParent, std::vector<SceneObject*>& roots) {
    if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
        r.Fail("expected an object with an array \"objects\"");
        return false;
    }
    const auto& objects = file["objects"];
    std::vector<PendingFields> pending;
    for (size_t i = 0; i < objects.size() && r.ok(); ++i) {
        const auto& o = objects[i];
        r.Push("objects[" + std::to_string(i) + "]");
        if (!o.is_object()) {
            r.Fail("expected an object");
            // Leaving by break skips the Pop at the end of the loop. The reader has failed by
            // then, so the second pass reads nothing under the stale path.
            break;
        }
        std::string id, parentId, prefab;
        ReadKey(r, o, "id", id);
        ReadKey(r, o, "parent", parentId);
        ReadKey(r, o, "prefab", prefab);
        if (!r.ok())
            break;
        Transform* parent = externalParent;
        if (!parentId.empty()) {
            // Unlike references in fields, a parent is resolved at once, because the object is
            // created under it. A file must therefore list parents before their children.
            auto it = r.ids.find(parentId);
            if (it == r.ids.end()) {
                r.Push("parent");
                r.Fail("no object " + Quoted(parentId) + " listed before this one");
                r.Pop();
                break;
            }
            parent = &it->second->transform();
        }
        SceneObject* obj = nullptr;
        std::string existing;
        ReadKey(r, o, "object", existing);
        if (!r.ok())
            break;
        if (!existing.empty()) {
            // Adds components to an object listed above or inside a prefab instance
            // ("hamster/Ragdoll/Head Body"); it is not a new object.
            obj = r.FindObject(existing);
            if (!obj) {
                r.Push("object");
                r.Fail("no object " + Quoted(existing) + " listed before this one");
                r.Pop();
                break;
            }
        } else if (!prefab.empty()) {
            std::string error;
            // The nested file gets its own reader, so its ids are not visible here; its objects
            // are reached as "id/Child". Its component fields are read before this call returns,
            // ahead of this file's second pass. The chain is copied, so the same prefab may stand
            // twice side by side.
            obj = InstantiateTemplate(engine, prefab, parent, r.chain, error);
            if (!obj) {
                r.Push("prefab");
                r.Fail(error);
                r.Pop();
                break;
            }
        } else {
            // The name is needed to create the object; ApplyObjectKeys reads the key again for all
            // three kinds of entry.
            std::string name = "Object";
            if (!ReadKey(r, o, "name", name))
                break;
            obj = engine.CreateHeldObject(name, parent, handle);
        }
        // Roots are the objects placed under the caller's parent (none for a scene), so a
        // template instantiated under a parent still has its one root. An entry that adds to
        // an existing object makes no new root.
        if (parent == externalParent && existing.empty())
            roots.push_back(obj);
        // A new object is by now in `roots` or below an object listed earlier, so a caller that
        // destroys the roots after a failure here removes it too.
        if (!id.empty()) {
            if (r.ids.count(id)) {
                r.Push("id");
                r.Fail("id " + Quoted(id) + " is used twice");
                r.Pop();
                break;
            }
            // An entry with "object" may also carry an id, which gives a child deep inside a
            // prefab instance a short name for later entries.
            r.ids[id] = obj;
        }
        ApplyObjectKeys(r, o, *obj);
        if (auto it = o.find("components"); it != o.end() && r.ok()) {
            r.Push("components");
            if (!it->is_array())
                r.Fail("expected an array");
            for (size_t c = 0; r.ok() && c < it->size(); ++c) {
                const auto& comp = (*it)[c];
                r.PushIndex(c);
                std::string type;
                if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string()) {
                    r.Fail("expected {\"type\": \"ComponentName\", \"fields\": {...}}");
                } else if (const auto* info =
                               TypeRegistry::Find(type = comp["type"].get<std::string>());
                           !info) {
                    r.Push("type");
                    r.Fail("unknown component type " + Quoted(type));
                    r.Pop();
                } else if (const Component* twin = Twin(*obj, *info); twin) {
                    // The twin may have come with a prefab instance or from an earlier entry, not
                    // just from this list.
                    r.Push("type");
                    r.Fail("the object already has a " + type + " and may carry only one");
                    r.Pop();
                } else {
                    Component* created = info->add(*obj);
                    bool enabled = true;
                    ReadKey(r, comp, "enabled", enabled);
                    created->SetEnabled(enabled);
                    // Static because `pending` keeps its address beyond this iteration. A
                    // component without "fields" is still read in the second pass, so a type with
                    // CheckFields has its defaults checked.
                    static const nlohmann::json empty = nlohmann::json::object();
                    auto f = comp.find("fields");
                    pending.push_back({created, info, f == comp.end() ? &empty : &*f,
                                       r.Path() + "(" + type + ").fields"});
                }
                r.Pop();
            }
            r.Pop();
        }
        r.Pop();
    }
    // Second pass: every object of the file exists, so references resolve in any order.
    for (auto& p : pending) {
        // Fields are read in file order and the first failure ends the pass, leaving later
        // components with their defaults.
        if (!r.ok())
            break;
        r.Push(p.path);
        if (!p.fields->is_object())
            r.Fail("expected an object of fields");
        else
            p.info->read(*p.component, r, *p.fields);
        r.Pop();
    }
    return r.ok();
}

/// Names objects of the copied tree by local ids, and everything else by instance id.
class CloneWriter : public FieldWriter {
  public:
    // Must hold the whole tree before any component is written; otherwise a reference to an object
    // later in the tree would be written as an instance id and the copy would point at the
    // original.
    std::map<const SceneObject*, std::string> local;
    std::string ObjectName(const SceneObject* o) override {
        if (!o)
            return "";
        // The third object of the tree is written as "o2"; an object outside it with instance id
        // 57 becomes "#57", which FileReader::FindObject resolves back to that same object.
        auto it = local.find(o);
        return it != local.end() ? it->second : "#" + std::to_string(o->GetInstanceID());
    }
};

// Walks depth first with each parent ahead of its children, the order LoadInto requires. An
// object, its first child and that child's child become "o0", "o1" and "o2". `objects` and `order`
// grow together, so index i means the same object in both, which CloneHeld relies on.
void DescribeTree(const SceneObject& o, const std::string& parentId, CloneWriter& w,
                  nlohmann::json& objects, std::vector<const SceneObject*>& order) {
    std::string id = "o" + std::to_string(order.size());
    w.local[&o] = id;
    order.push_back(&o);
    nlohmann::json j = {{"id", id}, {"name", o.name()}};
    // The top object gets no "parent" key, so it lands under the parent given to the load and
    // becomes its root.
    if (!parentId.empty())
        j["parent"] = parentId;
    objects.push_back(j);
    for (Transform* c : o.transform().children())
        DescribeTree(c->sceneObject(), id, w, objects, order);
}

}  // namespace

namespace {

bool LoadObjectsIn(Engine& engine, const nlohmann::json& file, const std::string& name, int handle,
                   Transform* parent, std::vector<std::string> chain,
                   std::vector<SceneObject*>& roots, std::string& error) {
    FileReader reader(name, engine);
    reader.chain = std::move(chain);
    // Nothing is destroyed here on failure: InstantiateTemplate and CloneHeld clean up from
    // `roots` themselves.
    if (!LoadInto(engine, reader, file, handle, parent, roots)) {
        error = reader.error();
        return false;
    }
    // A sprite that cannot be drawn is bad content at load, not a blank later in a window.
    for (SceneObject* r : roots)
        if (!CheckSpritesOf(*r, error)) {
            error = Printable(name, 200) + ": " + error;
            return false;
        }
    return true;
}

SceneObject* InstantiateTemplate(Engine& engine, const std::string& path, Transform* parent,
                                 std::vector<std::string> chain, std::string& error) {
    // A prefab that includes itself, directly or through others, would never end.
    if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
        error = "a prefab that includes itself: " + Chain(chain, path);
        return nullptr;
    }
    // The chain holds the enclosing prefabs, not this one: with 15 around it a prefab still loads,
    // with 16 it is refused.
    if (chain.size() >= kMaxPrefabDepth) {
        error = "prefabs nested more than " + std::to_string(kMaxPrefabDepth) +
                " deep: " + Chain(chain, path);
        return nullptr;
    }
    const nlohmann::json* json = SceneLoader::PrefabJson(engine, path, error);
    if (!json)
        return nullptr;
    // The new objects join the parent's scene, or the active scene when there is no parent.
    int handle = parent ? parent->sceneObject().sceneHandle() : engine.activeScene().handle;
    std::vector<SceneObject*> roots;
    // Added before loading, so that prefabs nested in this file see it in their chain.
    chain.push_back(path);
    if (!LoadObjectsIn(engine, *json, path, handle, parent, std::move(chain), roots, error)) {
        for (SceneObject* r : roots)
            engine.DestroyImmediate(r);
        return nullptr;
    }
    // Two entries without "parent" make two roots, and an empty "objects" array makes none; both
    // are refused.
    if (roots.size() != 1) {
        error = path + ": a prefab must have exactly one root object, found " +
                std::to_string(roots.size());
        for (SceneObject* r : roots)
            engine.DestroyImmediate(r);
        return nullptr;
    }
    return roots[0];
}

}  // namespace

bool SceneLoader::LoadObjects(Engine& engine, const nlohmann::json& file, const std::string& name,
                              int handle, Transform* parent, std::vector<SceneObject*>& roots,
                              std::string& error) {
    // The chain starts empty, so a scene file does not count towards the nesting depth.
    return LoadObjectsIn(engine, file, name, handle, parent, {}, roots, error);
}

// Builds the prefab once as a trial and remembers the outcome, failures included, so a bad prefab
// gives the same error without another trial until ClearCache.
bool SceneLoader::CheckPrefab(Engine& engine, const std::string& path, std::string& error) {
    PrefabChecks& checks = Checks(engine);
    if (auto it = checks.results.find(path); it != checks.results.end()) {
        error = it->second;
        return error.empty();
    }
    if (std::find(checks.inProgress.begin(), checks.inProgress.end(), path) !=
        checks.inProgress.end())
        return true;  // a reference to a prefab being checked: its check decides
    // Must come before the trial: reading a template field that names this same prefab calls
    // CheckPrefab again, and without this entry that would recurse without end. Such a field is
    // allowed, while including itself through "prefab" is an error.
    checks.inProgress.push_back(path);
    // Made held (no hooks run) and destroyed at once: only its reading counts.
    SceneObject* trial = InstantiateTemplate(engine, path, nullptr, {}, error);
    if (trial)
        engine.DestroyImmediate(trial);
    std::erase(checks.inProgress, path);
    // An empty text records success, which is what the lookup at the top tests.
    checks.results[path] = trial ? std::string() : error;
    return trial != nullptr;
}

bool SceneLoader::LoadSceneFile(Engine& engine, const std::string& path, int handle,
                                std::vector<SceneObject*>& roots, std::string& error) {
    // Scene files are read from disk on each load; the cache here is for prefabs.
    auto json = ReadAssetJson(path, error);
    if (!json)
        return false;
    return LoadObjects(engine, *json, path, handle, nullptr, roots, error);
}

// The returned document belongs to the cache and stays valid until ClearCache. A failed read is
// not stored, so the next call tries the file again.
const nlohmann::json* SceneLoader::PrefabJson(Engine& engine, const std::string& path,
                                              std::string& error) {
    auto& cache = PrefabCache(engine);
    if (auto it = cache.find(path); it != cache.end())
        return it->second.get();
    auto json = ReadAssetJson(path, error);
    if (!json)
        return nullptr;
    auto shared = std::make_shared<nlohmann::json>(std::move(*json));
    // Nested prefabs add entries while an outer document is still in use. Inserting into the map
    // does not move the documents already there.
    cache[path] = shared;
    return shared.get();
}

// Affects the current engine alone. Both tables go together, since a check result describes the
// JSON it was made from. It must not run during a prefab load, because InstantiateTemplate and the
// pending fields still point into the cached documents.
void SceneLoader::ClearCache() {
    Engine& engine = Engine::Current();
    PrefabCache(engine).clear();
    Checks(engine).results.clear();
}

SceneObject* SceneLoader::InstantiateHeld(Engine& engine, const PrefabRef& prefab,
                                          Transform* parent, std::string& error) {
    // The object is tested first, so a reference with both set copies the object and ignores the
    // path.
    if (prefab.object)
        return CloneHeld(engine, *prefab.object, parent, error);
    if (prefab.path.empty()) {
        error = "the template is empty";
        return nullptr;
    }
    return InstantiateTemplate(engine, prefab.path, parent, {}, error);
}

SceneObject* SceneLoader::CloneHeld(Engine& engine, const SceneObject& original, Transform* parent,
                                    std::string& error) {
    CloneWriter writer;
    nlohmann::json objects = nlohmann::json::array();
    std::vector<const SceneObject*> order;
    // The first walk gives every object in the tree its id; the loop below then writes components,
    // whose references need those ids.
    DescribeTree(original, "", writer, objects, order);
    for (size_t i = 0; i < order.size(); ++i) {
        const SceneObject& o = *order[i];
        nlohmann::json& j = objects[i];
        const Transform& t = o.transform();
        Quat q = t.localRotation();
        Vec3 p = t.localPosition(), s = t.localScale();
        j["tag"] = o.tag();
        j["layer"] = o.layer();
        j["active"] = o.activeSelf();
        j["position"] = {p.x, p.y, p.z};
        j["rotation"] = {q.x, q.y, q.z, q.w};
        j["scale"] = {s.x, s.y, s.z};
        nlohmann::json comps = nlohmann::json::array();
        for (auto& c : o.components()) {
            // The transform is carried by the position, rotation and scale keys above, so it is
            // not listed as a component.
            if (!c->IsAlive() || dynamic_cast<const Transform*>(c.get()))
                continue;
            const Component& comp = *c;
            const auto* info = TypeRegistry::Find(typeid(comp));
            if (!info) {
                Log::Warning("Instantiate: component " + c->TypeName() + " of '" + o.name() +
                             "' is not registered and is not copied");
                // The copy still succeeds, without this component.
                continue;
            }
            nlohmann::json fields;
            // References pass through `writer`, so those inside the tree lead to the copies and
            // the others keep their original targets.
            info->write(*c, writer, fields);
            comps.push_back({{"type", info->name}, {"enabled", c->enabled()}, {"fields", fields}});
        }
        j["components"] = comps;
    }
    int handle = parent ? parent->sceneObject().sceneHandle() : engine.activeScene().handle;
    std::vector<SceneObject*> roots;
    nlohmann::json file = {{"objects", objects}};
    if (!LoadObjects(engine, file, "copy of '" + original.name() + "'", handle, parent, roots,
                     error)) {
        // A copy that fails part way leaves nothing behind under the parent.
        for (SceneObject* r : roots)
            engine.DestroyImmediate(r);
        return nullptr;
    }
    return roots.empty() ? nullptr : roots[0];
}

// `prepare` runs while the object is still held, so what it sets is in place before the on-create
// and on-enable hooks run in MakeLive.
SceneObject* SceneLoader::InstantiateLive(Engine& engine, const PrefabRef& prefab,
                                          Transform* parent,
                                          const std::function<void(SceneObject&)>& prepare) {
    std::string error;
    SceneObject* o = InstantiateHeld(engine, prefab, parent, error);
    if (!o) {
        Log::Error("Instantiate " + prefab.Describe() + ": " + error);
        return nullptr;
    }
    if (prepare)
        prepare(*o);
    engine.MakeLive({o});
    // The hooks run by MakeLive may destroy the object, so null can come back without an error
    // having been logged.
    return o->IsAlive() ? o : nullptr;
}

// Gives the engine its scene file loader and object cloner, so it has to run before the engine
// loads a scene file or copies an object through them.
void SceneLoader::Install(Engine& engine) {
    engine.SetSceneFileLoader(&SceneLoader::LoadSceneFile);
    engine.SetObjectCloner([](Engine& e, const SceneObject& original, Transform* parent) {
        std::string error;
        SceneObject* copy = SceneLoader::CloneHeld(e, original, parent, error);
        if (!copy) {
            Log::Error("Instantiate: " + error);
            // The cast gives both returns the type SceneObject*, which the lambda's deduced return
            // type needs; a bare nullptr would not compile.
            return static_cast<SceneObject*>(nullptr);
        }
        e.MakeLive({copy});
        return copy->IsAlive() ? copy : nullptr;
    });
}

}  // namespace platform
