// Writes a live object tree as a prefab file (objects with ids, local transforms, components
// and their authored fields), so that a rig built in code and its prefab stay one thing.
#pragma once

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/serialization/field_write.h"

namespace testing_support {

// Write lists the tree parent first, gives its objects their ids and then describes them one by
// one. While a component's fields are written, this object is passed along as the FieldWriter, so
// that a reference to an object can be turned into its id through ObjectName.
class PrefabWriter : public platform::FieldWriter {
  public:
    std::map<const platform::SceneObject*, std::string> ids;
    // An object with no id gives an empty string; find is used so that the lookup adds no entry.
    std::string ObjectName(const platform::SceneObject* o) override {
        auto it = ids.find(o);
        return it == ids.end() ? "" : it->second;
    }

    nlohmann::json Write(const platform::SceneObject& root) {
        nlohmann::json objects = nlohmann::json::array();
        std::vector<const platform::SceneObject*> order;
        Collect(root, order);
        // The whole tree has its ids before anything is described, because a field may refer to an
        // object that comes later in the order.
        for (const platform::SceneObject* o : order)
            ids[o] = Id(*o);
        for (const platform::SceneObject* o : order)
            objects.push_back(Describe(*o, o == &root));
        nlohmann::json file = {{"objects", objects}};
        Tidy(file);
        return file;
    }

    /// Floats as a person would write them (the rig's 0.055f, not 0.054999999701976776).
    static void Tidy(nlohmann::json& j) {
        // For 0.055f the double times 1e5 is about 5499.99997, which rounds to 5500 and divides
        // back to 0.055. Integers stay as they are, and a float smaller in size than 0.000005
        // becomes zero.
        if (j.is_number_float())
            j = std::round(j.get<double>() * 1e5) / 1e5;
        else if (j.is_structured())
            for (auto& e : j)
                Tidy(e);
    }

  private:
    static void Collect(const platform::SceneObject& o,
                        std::vector<const platform::SceneObject*>& out) {
        out.push_back(&o);
        for (auto* c : o.transform().children())
            Collect(c->sceneObject(), out);
    }
    std::string Id(const platform::SceneObject& o) const {
        std::string id = o.name();
        for (char& ch : id)
            if (ch == ' ')
                ch = '_';
        return id;
    }
    static nlohmann::json Round(float v) { return v; }
    nlohmann::json Describe(const platform::SceneObject& o, bool isRoot) {
        nlohmann::json j = {{"id", ids[&o]}, {"name", o.name()}};
        if (!isRoot)
            j["parent"] = ids[&o.transform().parent()->sceneObject()];
        if (o.tag() != "Untagged")
            j["tag"] = o.tag();
        if (o.layer() != 0)
            j["layer"] = o.layer();
        platform::Vec3 p = o.transform().localPosition();
        if (!isRoot)
            j["position"] = {Round(p.x), Round(p.y), Round(p.z)};
        nlohmann::json comps = nlohmann::json::array();
        for (auto& c : o.components()) {
            if (dynamic_cast<const platform::Transform*>(c.get()))
                continue;
            // typeid on the reference gives the component's most derived type; one that is not
            // registered is left out without a message.
            const auto* info = platform::TypeRegistry::Find(typeid(*c));
            if (!info)
                continue;
            nlohmann::json fields;
            info->write(*c, *this, fields);
            comps.push_back({{"type", info->name}, {"fields", fields}});
        }
        if (!comps.empty())
            j["components"] = comps;
        return j;
    }
};

}  // namespace testing_support
