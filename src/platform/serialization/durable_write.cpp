/*
 * Replaces and removes files through a set of system calls that can be swapped per engine. A write
 * creates a temporary file, then writes, syncs, closes and renames it, and last syncs the folder.
 * The sync must come before the rename, or after a power cut the target name could stand for
 * contents that never reached the disk.
 */
#include "platform/serialization/durable_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/core/app.h"
#include "platform/core/engine.h"

namespace platform {

namespace {
struct FileSystemState {
    FileSystemCalls* calls = nullptr;
};

FileSystemCalls& RealCalls() {
    static FileSystemCalls real;
    return real;
}
}  // namespace

int FileSystemCalls::Create(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd >= 0 ? fd : -errno;
}
long FileSystemCalls::Write(int fd, const char* bytes, size_t size) {
    ssize_t n = ::write(fd, bytes, size);
    return n >= 0 ? static_cast<long>(n) : -errno;
}
int FileSystemCalls::Sync(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}
int FileSystemCalls::Close(int fd) {
    return ::close(fd) == 0 ? 0 : errno;
}
int FileSystemCalls::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
int FileSystemCalls::Unlink(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}
int FileSystemCalls::SyncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Kept before the close below, which could overwrite errno.
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

FileSystemCalls& FileSystem() {
    FileSystemCalls* calls = Engine::Current().State<FileSystemState>().calls;
    return calls ? *calls : RealCalls();
}

FileSystemCalls* SetFileSystem(FileSystemCalls* calls) {
    // A reference into the engine's state, so the assignment below installs the new calls.
    FileSystemCalls*& current = Engine::Current().State<FileSystemState>().calls;
    FileSystemCalls* previous = current;
    current = calls;
    return previous;
}

// A file directly under the root gives "/", not an empty string; "saves/a" gives "saves".
std::string DirectoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// In process 42 the first name for "saves/a.json" is "saves/.a.json.42-0.tmp". It stays in the
// target's folder because a rename cannot cross file systems. The atomic counter keeps names apart
// between threads, the process id between processes.
std::string TemporaryPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    auto slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return dir + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
           ".tmp";
}

bool IsTemporaryFileName(const std::string& fileName, long long& writer, std::string& target) {
    constexpr std::string_view kSuffix = ".tmp";
    // The six ones stand for two dots, the dash and at least one character each of name, process
    // id and number, as in ".a.1-0.tmp".
    if (fileName.size() < 1 + 1 + 1 + 1 + 1 + 1 + kSuffix.size() || fileName[0] != '.' ||
        fileName.compare(fileName.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return false;
    const std::string_view middle =
        std::string_view(fileName).substr(1, fileName.size() - 1 - kSuffix.size());
    // "<name>.<pid>-<n>": digits on both sides of the last '-', a '.' before the pid.
    const size_t dash = middle.rfind('-');
    // Searched from the end because the target's own name may hold dots and dashes:
    // ".a-b.json.42-7.tmp" gives writer 42 and target "a-b.json".
    const size_t dot = middle.rfind('.', dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0)
        return false;
    auto digits = [](std::string_view d) {
        // Up to 18 digits fit in a long long, so the stoll below cannot overflow and throw.
        return !d.empty() && d.size() <= 18 &&
               d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string_view pid = middle.substr(dot + 1, dash - dot - 1);
    if (!digits(pid) || !digits(middle.substr(dash + 1)))
        return false;
    writer = std::stoll(std::string(pid));
    target = std::string(middle.substr(0, dot));
    return true;
}

int WriteDurably(const std::string& path, std::string_view bytes, std::string& failedPath) {
    FileSystemCalls& fs = FileSystem();
    const std::string temp = TemporaryPathFor(path);
    int fd = fs.Create(temp);
    if (fd < 0) {
        failedPath = temp;
        return -fd;
    }
    // From here on a failure is reported against the target, even when the step worked on the
    // temporary file.
    failedPath = path;
    int error = 0;
    while (error == 0 && !bytes.empty()) {
        long n = fs.Write(fd, bytes.data(), bytes.size());
        if (n == -EINTR)
            continue;
        // A write of zero bytes becomes EIO, as retrying it could loop forever. A short write
        // drops what was taken: 4 of 10 bytes leaves 6 for the next round.
        if (n <= 0)
            error = n == 0 ? EIO : static_cast<int>(-n);
        else
            bytes.remove_prefix(static_cast<size_t>(n));
    }
    if (error == 0)
        error = fs.Sync(fd);
    // Closes even after a failure, so the descriptor is not leaked, but an earlier error is kept
    // over the one from closing.
    if (int closed = fs.Close(fd); error == 0)
        error = closed;
    if (error == 0)
        error = fs.Rename(temp, path);
    if (error != 0) {
        fs.Unlink(temp);
        return error;
    }
    // The rename is durable once the folder is on disk; a file system that cannot flush a
    // folder has still replaced the file, so that is no error of the write.
    fs.SyncDirectory(DirectoryOf(path));
    App::PersistentDataWritten();
    return 0;
}

int RemoveDurably(const std::string& path) {
    FileSystemCalls& fs = FileSystem();
    // A path that is already missing returns ENOENT, with no folder flush and no notice to App.
    if (int error = fs.Unlink(path))
        return error;
    fs.SyncDirectory(DirectoryOf(path));
    App::PersistentDataWritten();
    return 0;
}

}  // namespace platform
