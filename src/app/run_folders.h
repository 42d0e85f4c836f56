// Folders of a run in the temporary folder ("nutrun-<kind>-<pid>" or "nutrun-<kind>-<pid>-<n>":
// a soak's save folder, a replay's data folder, check-levels' work folder). Each is removed on
// every way out of the code that made it; a process killed before that leaves its folder, which
// the next such run sweeps once the process is gone.
#pragma once

#include <filesystem>
#include <string>

namespace app {

/// A fresh, empty folder of this process, removed with what it holds when this goes.
class RunFolder {
  public:
    /// `kind` is "soak", "replay" or "check"; `numbered` adds a counter for several at once.
    /// Sweeps the leftovers of gone processes first.
    RunFolder(const std::string& kind, bool numbered);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

/// Removes the run folders in `temp` that this user's gone processes left; returns how many.
int SweepRunFolders(const std::filesystem::path& temp);

/// True when `name` is a run folder's name; `pid` receives its process id.
bool IsRunFolderName(const std::string& name, long long& pid);

}  // namespace app
