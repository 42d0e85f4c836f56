// Component types by name, for the process: a component type registers its name (through
// RegisterComponent, from its folder's registration function) so scene and prefab files can
// create it and read its authored fields, and it may register methods by name for authored
// events. Types are fixed data of the program, not engine state.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>

namespace platform {

class Component;
class SceneObject;
class JsonReader;
class FieldWriter;

struct ComponentTypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    /// Adds a new instance to the object (construction defaults).
    std::function<Component*(SceneObject&)> add;
    /// Reads authored fields from a JSON object into the instance.
    std::function<void(Component&, JsonReader&, const nlohmann::json&)> read;
    /// Writes authored fields to a JSON object (used to copy objects).
    std::function<void(const Component&, FieldWriter&, nlohmann::json&)> write;
    /// Methods callable from authored events, by name.
    std::map<std::string, std::function<void(Component&)>> methods;
    /// Methods an authored event calls with one whole-number argument, by name, with the
    /// argument's allowed range (checked when the event is read).
    struct IntMethod {
        std::function<void(Component&, int)> call;
        int min = 0, max = 0;
    };
    std::map<std::string, IntMethod> intMethods;
};

class TypeRegistry {
  public:
    static ComponentTypeInfo& Add(ComponentTypeInfo info);
    static const ComponentTypeInfo* Find(const std::string& name);
    static const ComponentTypeInfo* Find(const std::type_info& type);
    static ComponentTypeInfo* FindMutable(const std::type_info& type);
    static std::vector<std::string> Names();
};

}  // namespace platform
