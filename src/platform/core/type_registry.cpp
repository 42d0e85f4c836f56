/*
 * Keeps a process-wide index of component types under two keys. The name map owns the entries and
 * the type map points into them, so a lookup by name and one by type reach the same object.
 * Registration fills both maps, and a lookup of something never registered gives null.
 */
#include "platform/core/type_registry.h"

#include <vector>

namespace platform {

namespace {
struct Tables {
    std::map<std::string, std::unique_ptr<ComponentTypeInfo>> byName;
    std::map<std::type_index, ComponentTypeInfo*> byType;
};
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

ComponentTypeInfo& TypeRegistry::Add(ComponentTypeInfo info) {
    auto& t = T();
    auto& slot = t.byName[info.name];
    // Registering again keeps the entry (others may hold it) and its methods.
    if (!slot)
        slot = std::make_unique<ComponentTypeInfo>();
    // The old methods are set aside because the assignment below replaces the whole entry.
    // map::merge then moves back just the names the new info lacks: with old {a, b} and new {b, c}
    // the entry ends with a, b and c, where b is the new one.
    auto methods = std::move(slot->methods);
    auto intMethods = std::move(slot->intMethods);
    *slot = std::move(info);
    slot->methods.merge(methods);
    slot->intMethods.merge(intMethods);
    t.byType[slot->type] = slot.get();
    return *slot;
}

const ComponentTypeInfo* TypeRegistry::Find(const std::string& name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const ComponentTypeInfo* TypeRegistry::Find(const std::type_info& type) {
    return FindMutable(type);
}

ComponentTypeInfo* TypeRegistry::FindMutable(const std::type_info& type) {
    auto& t = T();
    auto it = t.byType.find(std::type_index(type));
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, info] : T().byName)
        out.push_back(name);
    return out;
}

}  // namespace platform
