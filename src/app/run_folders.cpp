/*
 * Gives a run its own temporary folder and clears away those that dead processes left. The
 * constructor sweeps first, then puts its process id in the new folder's name, which is how a
 * later sweep can ask the system whether the owner still runs. File system errors land in error
 * codes that nobody reads.
 */
#include "app/run_folders.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>

namespace app {

namespace {
bool Digits(std::string_view d, long long& out) {
    // Eighteen digits always fit a long long, so from_chars cannot overflow and its result goes
    // unchecked.
    if (d.empty() || d.size() > 18 || d.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    std::from_chars(d.data(), d.data() + d.size(), out);
    return true;
}
}  // namespace

bool IsRunFolderName(const std::string& name, long long& pid,
                     std::span<const std::string_view> kinds) {
    for (std::string_view kind : kinds) {
        if (name.rfind(kind, 0) != 0)
            continue;
        std::string_view rest = std::string_view(name).substr(kind.size());
        const size_t dash = rest.find('-');
        long long n = 0;
        // For "nutrun-soak-41-3" the rest is "41-3" and pid becomes 41; "nutrun-soak-41-" is
        // refused for its empty counter.
        if (dash != std::string_view::npos && !Digits(rest.substr(dash + 1), n))
            return false;
        return Digits(rest.substr(0, dash), pid);
    }
    return false;
}

int SweepRunFolders(const std::filesystem::path& temp, std::span<const std::string_view> kinds) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        long long pid = 0;
        if (!IsRunFolderName(it->path().filename().string(), pid, kinds) || pid <= 0)
            continue;
        // Only real folders of this user whose process is gone: a folder of a run that still
        // plays, of another user, or a link is never touched.
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        // Signal 0 only probes: ESRCH alone proves the process gone, while EPERM means it exists
        // under another user.
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code removeError;
        if (fs::remove_all(it->path(), removeError) > 0)
            ++removed;
    }
    return removed;
}

RunFolder::RunFolder(const std::string& kind, bool numbered) {
    static std::atomic<int> counter{0};
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    SweepRunFolders(temp);
    std::string name = "nutrun-" + kind + "-" + std::to_string(::getpid());
    if (numbered)
        name += "-" + std::to_string(counter++);
    path_ = (temp / name).string();
    // An earlier process with this same id may have left the folder, and the sweep skips its own
    // id.
    fs::remove_all(path_, ec);
    fs::create_directories(path_, ec);
}

RunFolder::~RunFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace app
