// A fresh directory under the system temp dir ("nutrun-test-<pid>-<n>"), removed with the
// object. A test program killed before that leaves it: the next test program sweeps it.
#pragma once

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <random>
#include <string>

#include "app/run_folders.h"

namespace testing_support {

/// Removes the test folders that test programs now gone left in the system temp dir.
inline int SweepLeftTempDirs() {
    static constexpr std::string_view kTestFolders[] = {"nutrun-test-"};
    std::error_code ec;
    return app::SweepRunFolders(std::filesystem::temp_directory_path(ec), kTestFolders);
}

class TempDir {
  public:
    TempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("nutrun-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    /// Writes `text` to `relative` (folders created).
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        auto p = path_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
