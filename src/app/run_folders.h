// Folders of a run in the temporary folder ("nutrun-<kind>-<pid>" or "nutrun-<kind>-<pid>-<n>":
// a soak's save folder, a replay's data folder, check-levels' work folder). Each is removed on
// every way out of the code that made it; a process killed before that leaves its folder, which
// the next such run sweeps once the process is gone.
#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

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

/// How the program's run folders' names start.
inline constexpr std::array<std::string_view, 3> kRunFolderKinds = {
    "nutrun-soak-", "nutrun-replay-", "nutrun-check-"};

/// Removes the folders in `temp` whose names start with one of `kinds` and go on with the id of
/// a gone process of this user's (then, optionally, "-<n>"); returns how many. The tests and
/// benches sweep their own kinds of folder this way.
int SweepRunFolders(const std::filesystem::path& temp,
                    std::span<const std::string_view> kinds = kRunFolderKinds);

/// True when `name` is the name of a folder of one of `kinds`; `pid` receives its process id.
bool IsRunFolderName(const std::string& name, long long& pid,
                     std::span<const std::string_view> kinds = kRunFolderKinds);

}  // namespace app
