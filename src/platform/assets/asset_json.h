// Reading JSON files of the shipped assets, by path below the assets root.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

/// Parses a file of the shipped assets; errors name the path relative to the assets root.
std::optional<nlohmann::json> ReadAssetJson(const std::string& relativePath, std::string& error);

}  // namespace platform
