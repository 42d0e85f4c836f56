// Whole-file writes that survive a crash or a power cut: the bytes go to a temporary file
// beside the target (".<name>.<pid>-<n>.tmp"), are flushed to disk, renamed over the target,
// and the folder is flushed so the rename itself is durable. Every call that touches the disk
// goes through FileSystemCalls, which a test replaces to record them and play power cuts.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The file-system calls of durable writes and removals. Each returns 0 or an errno value
/// (Create and Write return a descriptor or a byte count, or minus an errno value).
class FileSystemCalls {
  public:
    virtual ~FileSystemCalls() = default;
    /// Creates (or empties) `path` for writing.
    virtual int Create(const std::string& path);
    virtual long Write(int fd, const char* bytes, size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Unlink(const std::string& path);
    virtual int SyncDirectory(const std::string& directory);
};

/// The calls of the current engine: the real ones unless a test set its own.
FileSystemCalls& FileSystem();
/// Replaces the current engine's calls (not owned); null restores the real ones. Returns the
/// replacement it ends (null for the real calls), to put back afterwards.
FileSystemCalls* SetFileSystem(FileSystemCalls* calls);

/// The temporary name WriteDurably gives the file beside `path` (unique in this process).
std::string TemporaryPathFor(const std::string& path);
/// True when `fileName` is such a temporary name; `writer` receives the process id in it and
/// `target` the name of the file it was to replace.
bool IsTemporaryFileName(const std::string& fileName, long long& writer, std::string& target);

/// Replaces the file at `path` with `bytes` so that a crash at any moment leaves the old
/// content or the new, never a mix. 0, or the errno of the step that failed (the temporary
/// file is then removed and `path` is untouched); `failedPath` names the file it concerns.
int WriteDurably(const std::string& path, std::string_view bytes, std::string& failedPath);

/// Removes `path` and flushes its folder, so the removal outlives a power cut. 0 or errno.
int RemoveDurably(const std::string& path);

/// The folder part of `path` ("." for a bare name).
std::string DirectoryOf(const std::string& path);

}  // namespace platform
