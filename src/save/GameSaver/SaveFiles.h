// Whole-file reads and crash-safe whole-file writes for the save directory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::GameSaver::files {

/// The whole content of the file at `path`, or nothing when no file is there. Other failures
/// (a directory in its place, no permission) throw std::filesystem::filesystem_error.
std::optional<std::string> ReadAll(const std::string& path);

/// Replaces the file at `path` with `bytes` so that a crash or a failure at any moment leaves
/// either the old content or the new, never a mix: the bytes go to a temporary file in the
/// same directory, which is flushed to disk and then renamed over `path`. A failure throws
/// std::filesystem::filesystem_error, removes the temporary file and leaves `path` untouched.
void WriteAllDurably(const std::string& path, std::string_view bytes);

/// Test hook, called with the temporary file's path after its bytes are on disk and before
/// the rename. A non-zero return is taken as that errno from the file system.
void SetBeforeReplaceHook(std::function<int(const std::string& tempPath)> hook);

}  // namespace Orvane::GameSaver::files
