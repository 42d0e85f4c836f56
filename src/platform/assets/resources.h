// Data assets and loadable resources. A data asset is a plain reflected struct stored as a JSON
// object of its fields under assets/; loadable resources are the ones under assets/resources/,
// found by name. Loaded assets are cached (by each engine) and shared read-only: the game never
// writes them.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/assets/asset_json.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/serialization/json_read.h"

namespace platform {

class AssetCache {
  public:
    /// Loads (once) the data asset at `relativePath` below the assets root, e.g.
    /// "data/Characteristic Data.asset.json". On a bad file returns null with the error naming
    /// the file and the field: in `error` when given (the caller reports it, once), else logged.
    template <class T>
    static std::shared_ptr<const T> Load(const std::string& relativePath,
                                         std::string* error = nullptr) {
        Key key{relativePath, std::type_index(typeid(T))};
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end())
            return std::static_pointer_cast<const T>(it->second);
        std::string message;
        auto json = ReadAssetJson(relativePath, message);
        auto asset = std::make_shared<T>();
        if (json) {
            JsonReader reader(relativePath);
            if (!ReadJson(reader, *json, *asset))
                message = reader.error();
        }
        if (!message.empty()) {
            if (error)
                *error = message;
            else
                Log::Error(message);
            return nullptr;
        }
        cache[key] = asset;
        return asset;
    }

    /// Drops every cached asset (a designer reloading content).
    static void Clear() { Cache().clear(); }

  private:
    using Key = std::pair<std::string, std::type_index>;
    /// The current engine's cache.
    static std::map<Key, std::shared_ptr<const void>>& Cache();
};

class Resources {
  public:
    /// The loadable resource `name` (assets/resources/<name>.json), or null with an error logged.
    template <class T>
    static std::shared_ptr<const T> Load(const std::string& name, std::string* error = nullptr) {
        return AssetCache::Load<T>("resources/" + name + ".json", error);
    }
    /// True when a resource of that name ships.
    static bool Exists(const std::string& name) {
        return std::filesystem::exists(App::AssetsPath() / "resources" / (name + ".json"));
    }
};

}  // namespace platform
