/*
 * Holds the loaded data assets in the current engine's state, keyed by path and type, so engines
 * share no entries.
 */
#include "platform/assets/resources.h"

#include "platform/core/engine.h"

namespace platform {

namespace {
struct AssetCacheState {
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> cache;
};
}  // namespace

std::map<AssetCache::Key, std::shared_ptr<const void>>& AssetCache::Cache() {
    return Engine::Current().State<AssetCacheState>().cache;
}

}  // namespace platform
