// Whole-file reads of outside input (scripts, assets, saves) that cannot hang or exhaust
// memory: only a regular file is read, never past a size limit, and opening never blocks (a
// FIFO or a device named as a file is refused, not waited on).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

enum class FileReadFailure {
    None,
    Missing,         // nothing at the path
    NotRegularFile,  // a directory, FIFO, device or socket
    TooLarge,        // more bytes than the limit
    SystemError,     // open or read failed (permission, I/O); see errorNumber
};

struct FileReadResult {
    FileReadFailure failure = FileReadFailure::None;
    int errorNumber = 0;  // errno of a SystemError (EISDIR for a directory)
    std::string message;  // why, without the path: "not a regular file", ...

    explicit operator bool() const { return failure == FileReadFailure::None; }
};

inline constexpr size_t kMegabyte = size_t{1} << 20;

/// Reads the whole regular file at `path` into `out` if it holds at most `maxBytes` bytes.
/// On failure `out` is left empty and the result says why.
FileReadResult ReadBoundedFile(const std::filesystem::path& path, size_t maxBytes,
                               std::string& out);

/// "16 MB" for a limit of 16 MiB; whole bytes below one megabyte.
std::string DescribeSize(size_t bytes);

}  // namespace platform
