// A bench's own folder under the temporary folder ("nutrun-<name>-<pid>"): made empty, and
// removed with what it holds when the object goes, however the bench that holds it ends (a
// run that failed and skipped the rest of its benchmark included). The folders that benches
// killed before that left are swept when the next one of that name is made.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/run_folders.h"

namespace nutrun_bench {

class ScratchDir {
  public:
    /// `root` is the folder to make it in: the temporary folder by default.
    explicit ScratchDir(const std::string& name,
                        const std::filesystem::path& root = std::filesystem::temp_directory_path())
        : path_(root / ("nutrun-" + name + "-" + std::to_string(::getpid()))) {
        const std::string kind = "nutrun-" + name + "-";
        const std::string_view kinds[] = {kind};
        app::SweepRunFolders(root, kinds);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace nutrun_bench
