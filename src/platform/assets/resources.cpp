#include "platform/assets/resources.h"

namespace platform {

std::map<AssetCache::Key, std::shared_ptr<const void>>& AssetCache::Cache() {
    static std::map<Key, std::shared_ptr<const void>> cache;
    return cache;
}

}  // namespace platform
