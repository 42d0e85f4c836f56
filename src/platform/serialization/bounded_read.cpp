/*
 * Opens a file, refuses it by kind or reported size, then reads it in chunks while checking the
 * limit again. The checks use the open descriptor and not the path, so they concern the very file
 * that is read, even if the path is replaced meanwhile.
 */
#include "platform/serialization/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {
FileReadResult Failed(FileReadFailure failure, int errorNumber, std::string message) {
    return {failure, errorNumber, std::move(message)};
}

// Closes the file on every return path; after a failed open the descriptor is negative and is
// skipped.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};
}  // namespace

std::string DescribeSize(size_t bytes) {
    // Only exact multiples are shortened: 2097152 gives "2 MB", but 1572864 gives "1572864 bytes".
    if (bytes >= kMegabyte && bytes % kMegabyte == 0)
        return std::to_string(bytes / kMegabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

FileReadResult ReadBoundedFile(const std::filesystem::path& path, size_t maxBytes,
                               std::string& out) {
    out.clear();
    // Non-blocking, so that a FIFO with no writer opens at once and is then refused.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        // Saved at once, since later library calls may change errno.
        int error = errno;
        if (error == ENOENT)
            return Failed(FileReadFailure::Missing, error, "file not found");
        return Failed(FileReadFailure::SystemError, error, std::strerror(error));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        int error = errno;
        return Failed(FileReadFailure::SystemError, error, std::strerror(error));
    }
    if (S_ISDIR(info.st_mode))
        return Failed(FileReadFailure::NotRegularFile, EISDIR, "a directory, not a file");
    if (!S_ISREG(info.st_mode))
        return Failed(FileReadFailure::NotRegularFile, 0, "not a regular file");
    const std::string tooLarge = "larger than the limit of " + DescribeSize(maxBytes);
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return Failed(FileReadFailure::TooLarge, 0, tooLarge);
    out.reserve(static_cast<size_t>(info.st_size));
    // The size may change while reading: never read more than one byte past the limit.
    char buffer[65536];
    for (;;) {
        // With a limit of 10 and 8 bytes read, this asks for 3: an eleventh byte is enough to
        // prove the file too large.
        size_t want = std::min(sizeof(buffer), maxBytes + 1 - out.size());
        ssize_t n = ::read(file.fd, buffer, want);
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (errno == EINTR)
                continue;
            int error = errno;
            out.clear();
            return Failed(FileReadFailure::SystemError, error, std::strerror(error));
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > maxBytes) {
            out.clear();
            return Failed(FileReadFailure::TooLarge, 0, tooLarge);
        }
    }
    return {};
}

}  // namespace platform
