/*
 * Reads save files whole under a size limit, replaces them through the platform's durable writer,
 * and clears temporary files whose writers are gone. The platform calls report failures as values,
 * which the reader and the writer here turn into exceptions: SaveFileError for something that
 * cannot be a save, filesystem_error for the file system's own failures. A test hook kept in the
 * current engine's state is put in front of the rename by swapping in a wrapper around the file
 * system calls for one write.
 */
#include "save/GameSaver/SaveFiles.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/serialization/bounded_read.h"
#include "platform/serialization/durable_write.h"
#include "save/GameSaver/SaveErrors.h"

namespace Orvane::GameSaver::files {

namespace {
// Per engine: a test's hook goes with its engine.
struct ReplaceHook {
    std::function<int(const std::string&)> hook;
};
// Returned by reference so that the same slot can be tested, called and assigned.
std::function<int(const std::string&)>& BeforeReplaceHook() {
    return platform::Engine::Current().State<ReplaceHook>().hook;
}

[[noreturn]] void Throw(const std::string& what, const std::string& path, int error) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(error, std::generic_category()));
}

/// The engine's calls with the test hook before the rename.
class HookedCalls : public platform::FileSystemCalls {
  public:
    explicit HookedCalls(platform::FileSystemCalls& inner) : inner_(inner) {}
    int Create(const std::string& path) override { return inner_.Create(path); }
    long Write(int fd, const char* bytes, size_t size) override {
        return inner_.Write(fd, bytes, size);
    }
    int Sync(int fd) override { return inner_.Sync(fd); }
    int Close(int fd) override { return inner_.Close(fd); }
    int Rename(const std::string& from, const std::string& to) override {
        // Runs only while a hook is set, since WriteAllDurably installs this wrapper only then;
        // calling an empty std::function would throw. A non-zero result skips the real rename and
        // is reported as the rename's own error.
        if (int error = BeforeReplaceHook()(from))
            return error;
        return inner_.Rename(from, to);
    }
    int Unlink(const std::string& path) override { return inner_.Unlink(path); }
    int SyncDirectory(const std::string& directory) override {
        return inner_.SyncDirectory(directory);
    }

  private:
    platform::FileSystemCalls& inner_;
};

/// The names the save package writes: records (".json") and textures (".png").
bool IsSaveFileName(const std::string& name) {
    auto endsWith = [&](std::string_view suffix) {
        // Strictly longer, so a bare ".json" with no name before it does not count.
        return name.size() > suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return endsWith(".json") || endsWith(".png");
}
}  // namespace

std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes) {
    std::string out;
    const platform::FileReadResult read = platform::ReadBoundedFile(path, maxBytes, out);
    switch (read.failure) {
        case platform::FileReadFailure::None:
            return out;
        case platform::FileReadFailure::Missing:
            // A missing file is a normal answer, distinct from an empty file, which gives an empty
            // string.
            return std::nullopt;
        case platform::FileReadFailure::TooLarge:
            throw SaveFileError(path, read.message);
        case platform::FileReadFailure::NotRegularFile:
            // A directory in the file's place counts as a file system failure, while other special
            // files count as a damaged save.
            if (read.errorNumber == EISDIR)
                Throw("cannot read save file", path, EISDIR);
            throw SaveFileError(path, read.message);
        case platform::FileReadFailure::SystemError:
            break;
    }
    Throw("cannot read save file", path, read.errorNumber);
}

void WriteAllDurably(const std::string& path, std::string_view bytes) {
    std::string failedPath;
    int error = 0;
    if (BeforeReplaceHook()) {
        // The wrapper takes the current calls before it is installed, so it forwards to them and
        // not to itself. It lives on this stack frame, so the outer calls are put back before the
        // block ends.
        HookedCalls hooked(platform::FileSystem());
        platform::FileSystemCalls* outer = platform::SetFileSystem(&hooked);
        error = platform::WriteDurably(path, bytes, failedPath);
        platform::SetFileSystem(outer);
    } else {
        error = platform::WriteDurably(path, bytes, failedPath);
    }
    if (error != 0)
        Throw(failedPath == path ? "cannot write save file" : "cannot create save file", failedPath,
              error);
}

bool IsTemporaryFileName(const std::string& fileName, long long& writer) {
    std::string target;
    // For ".save.json.123-1.tmp" the writer is 123 and the target "save.json". The check on the
    // target keeps the sweep away from temporary files of other kinds.
    return platform::IsTemporaryFileName(fileName, writer, target) && IsSaveFileName(target);
}

std::vector<std::string> SweepTemporaryFiles(const std::string& directory) {
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    std::error_code ec;
    // A directory that cannot be opened sets `ec`, so the loop does not run and the result is
    // empty.
    fs::directory_iterator it(directory, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        long long writer = 0;
        if (!IsTemporaryFileName(it->path().filename().string(), writer))
            continue;
        std::error_code statusError;
        // symlink_status does not follow links, so a link bearing a temporary name is left alone.
        if (!fs::is_regular_file(it->symlink_status(statusError)) || statusError)
            continue;
        // A writer that still runs (another instance of the game) may be about to rename it.
        const bool ours = writer == ::getpid();
        // Signal 0 sends nothing and only asks whether the process exists; EPERM means it does but
        // belongs to another user. A file with our own id skips this test and is removed, so the
        // sweep must not run while this process is writing a save there.
        if (!ours && (::kill(static_cast<pid_t>(writer), 0) == 0 || errno == EPERM))
            continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError))
            removed.push_back(it->path().string());
    }
    return removed;
}

void SetBeforeReplaceHook(std::function<int(const std::string&)> hook) {
    BeforeReplaceHook() = std::move(hook);
}

}  // namespace Orvane::GameSaver::files
