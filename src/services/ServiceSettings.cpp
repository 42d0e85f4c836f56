/*
 * Reads through the asset cache and hands the settings out shared and read-only.
 */
#include "services/ServiceSettings.h"

#include "platform/assets/resources.h"

std::shared_ptr<const ServiceSettings> ServiceSettings::Load() {
    return platform::AssetCache::Load<ServiceSettings>(kPath);
}
