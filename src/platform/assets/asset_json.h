// Reading files of the shipped assets, by path below the assets root: only regular files
// inside the assets folder, never past a size limit, never waiting on a FIFO or a device.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

/// The bytes of a file of the shipped assets of at most `maxBytes`; on failure nothing, with
/// `error` naming the path relative to the assets root and why.
std::optional<std::string> ReadAssetFile(const std::string& relativePath, size_t maxBytes,
                                         std::string& error);
/// Parses a file of the shipped assets; errors name the path relative to the assets root.
std::optional<nlohmann::json> ReadAssetJson(const std::string& relativePath, std::string& error);

}  // namespace platform
