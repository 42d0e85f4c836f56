// Whole-file reads and crash-safe whole-file writes for the save directory.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::GameSaver::files {

/// The largest save or profile file read: a record many times larger than any game keeps.
inline constexpr size_t kSaveFileLimit = size_t{16} << 20;
/// The largest texture file read.
inline constexpr size_t kTextureFileLimit = size_t{64} << 20;

/// The whole content of the file at `path`, or nothing when no file is there. A file that is
/// larger than `maxBytes`, or is not a regular file (a FIFO or a device, never waited on), is
/// no save: SaveFileError. Other failures (a directory in its place, no permission) throw
/// std::filesystem::filesystem_error.
std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes = kSaveFileLimit);

/// Replaces the file at `path` with `bytes` so that a crash or a failure at any moment leaves
/// either the old content or the new, never a mix: the bytes go to a temporary file in the
/// same directory, which is flushed to disk and then renamed over `path`. A failure throws
/// std::filesystem::filesystem_error, removes the temporary file and leaves `path` untouched.
void WriteAllDurably(const std::string& path, std::string_view bytes);

/// Removes the temporary files that WriteAllDurably leaves in `directory` when the process is
/// killed mid-write: files named as the writer names them (".<name>.<pid>-<n>.tmp") whose
/// writing process is gone. Nothing else is touched. Returns the paths removed; never throws.
std::vector<std::string> SweepTemporaryFiles(const std::string& directory);

/// True when `fileName` is a name WriteAllDurably gives its temporary files; `writer` receives
/// the process id in it.
bool IsTemporaryFileName(const std::string& fileName, long long& writer);

/// Test hook of the current engine, called with the temporary file's path after its bytes are
/// on disk and before the rename. A non-zero return is taken as that errno from the file
/// system.
void SetBeforeReplaceHook(std::function<int(const std::string& tempPath)> hook);

}  // namespace Orvane::GameSaver::files
