#include "save/GameSaver/SaveFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/serialization/bounded_read.h"
#include "save/GameSaver/SaveErrors.h"

namespace Orvane::GameSaver::files {

namespace {
// Per engine: a test's hook goes with its engine.
struct ReplaceHook {
    std::function<int(const std::string&)> hook;
};
std::function<int(const std::string&)>& BeforeReplaceHook() {
    return platform::Engine::Current().State<ReplaceHook>().hook;
}

[[noreturn]] void Throw(const std::string& what, const std::string& path, int error) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(error, std::generic_category()));
}

std::string DirectoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Temporary files are ".<name>.<pid>-<n>.tmp" beside their file; SweepTemporaryFiles
// recognises exactly this pattern.
std::string TemporaryPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    auto slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return dir + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
           ".tmp";
}

/// Writes everything, retrying short writes and interrupts; 0 or the errno.
int WriteFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}
}  // namespace

std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes) {
    std::string out;
    const platform::FileReadResult read = platform::ReadBoundedFile(path, maxBytes, out);
    switch (read.failure) {
        case platform::FileReadFailure::None:
            return out;
        case platform::FileReadFailure::Missing:
            return std::nullopt;
        case platform::FileReadFailure::TooLarge:
            throw SaveFileError(path, read.message);
        case platform::FileReadFailure::NotRegularFile:
            if (read.errorNumber == EISDIR)
                Throw("cannot read save file", path, EISDIR);
            throw SaveFileError(path, read.message);
        case platform::FileReadFailure::SystemError:
            break;
    }
    Throw("cannot read save file", path, read.errorNumber);
}

void WriteAllDurably(const std::string& path, std::string_view bytes) {
    const std::string temp = TemporaryPathFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        Throw("cannot create save file", temp, errno);
    int error = WriteFully(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && BeforeReplaceHook())
        error = BeforeReplaceHook()(temp);
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        Throw("cannot write save file", path, error);
    }
    // The rename itself is made durable by flushing the directory; a file system that cannot
    // do that has still replaced the file, so a failure here is not an error of the save.
    int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool IsTemporaryFileName(const std::string& fileName, long long& writer) {
    constexpr std::string_view kSuffix = ".tmp";
    if (fileName.size() < 1 + 1 + 1 + 1 + 1 + 1 + kSuffix.size() || fileName[0] != '.' ||
        fileName.compare(fileName.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return false;
    const std::string_view middle =
        std::string_view(fileName).substr(1, fileName.size() - 1 - kSuffix.size());
    // "<name>.<pid>-<n>": digits on both sides of the last '-', a '.' before the pid.
    const size_t dash = middle.rfind('-');
    const size_t dot = middle.rfind('.', dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0)
        return false;
    auto digits = [](std::string_view d) {
        return !d.empty() && d.size() <= 18 &&
               d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string_view pid = middle.substr(dot + 1, dash - dot - 1);
    if (!digits(pid) || !digits(middle.substr(dash + 1)))
        return false;
    writer = std::stoll(std::string(pid));
    return true;
}

std::vector<std::string> SweepTemporaryFiles(const std::string& directory) {
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    std::error_code ec;
    fs::directory_iterator it(directory, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        long long writer = 0;
        if (!IsTemporaryFileName(it->path().filename().string(), writer))
            continue;
        std::error_code statusError;
        if (!fs::is_regular_file(it->symlink_status(statusError)) || statusError)
            continue;
        // A writer that still runs (another instance of the game) may be about to rename it.
        const bool ours = writer == ::getpid();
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
