// One program at a time on a data folder: an advisory lock on the folder itself, held for the
// run, so a second instance cannot overwrite the progress the first one keeps in memory.
#pragma once

#include <memory>
#include <string>

namespace app {

class DataFolderLock {
  public:
    /// Locks the folder (made when missing). Null with `error` set to one line when another
    /// program holds it; a folder that cannot be opened at all is left to the code that uses
    /// it to report, and gives a lock that holds nothing.
    static std::unique_ptr<DataFolderLock> Take(const std::string& folder, std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace app
