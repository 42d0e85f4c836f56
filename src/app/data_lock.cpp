#include "app/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/core/printable.h"

namespace app {

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::string& folder,
                                                     std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder itself is locked, so no lock file joins the saves (or a run's record of them).
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK) {
            ::close(fd);
            error = "another nutrun is using the data folder " + platform::Printable(folder, 200) +
                    "; quit it first or pass --data-dir";
            return nullptr;
        }
        break;  // a file system without locks: run as before
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace app
