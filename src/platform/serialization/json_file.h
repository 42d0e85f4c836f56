// Reading JSON files (shipped assets, the data directory) with a clear error
// (missing file, truncated or invalid JSON) in place of an exception.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

/// The largest asset file read (scenes, prefabs, data assets, configuration).
inline constexpr size_t kAssetFileLimit = size_t{64} << 20;

/// Parses the file at `path`; on failure returns nothing and sets `error` to a message that
/// names the file (and the byte where parsing stopped).
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, std::string& error);

/// Parses `text`; `name` is used in the error message.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& name,
                                            std::string& error);

/// Reads a whole regular file of at most kAssetFileLimit bytes into `out`; false when it
/// cannot (missing, a directory, FIFO or device, too large).
bool ReadTextFile(const std::filesystem::path& path, std::string& out);
/// The same read; on failure nothing, with `error` set to "<name>: <why>".
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, const std::string& name,
                                        std::string& error);

}  // namespace platform
