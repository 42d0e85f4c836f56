// Reading JSON files (shipped assets, the data directory) with a clear error
// (missing file, truncated or invalid JSON) in place of an exception.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

/// Parses the file at `path`; on failure returns nothing and sets `error` to a message that
/// names the file (and the byte where parsing stopped).
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, std::string& error);

/// Parses `text`; `name` is used in the error message.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& name,
                                            std::string& error);

/// Reads a whole file into `out`; false when it cannot be opened.
bool ReadTextFile(const std::filesystem::path& path, std::string& out);

}  // namespace platform
