#include "app/prefs_command.h"

#include <charconv>
#include <ostream>

#include "app/command_line.h"
#include "app/data_lock.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/printable.h"

namespace app {

namespace {
// How its failures start.
constexpr std::string_view kWho = "nutrun prefs";
constexpr const char* kUsage = "usage: nutrun prefs get|set|delete KEY [N] [--data-dir DIR]";

/// The store did not reach the disk (a read-only or full one): the log says why.
int WriteFailed(std::ostream& err) {
    const std::string& why = platform::Log::FirstError();
    err << "nutrun prefs: " << (why.empty() ? std::string("cannot write the store") : why) << "\n";
    return 1;
}
}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words;
    std::string dataDir;
    ArgWalk walk(args);
    while (walk.Next()) {
        const std::string& a = walk.arg();
        if (a == "--help" || a == "-h") {
            out << kUsage << "\n";
            return 0;
        } else if (a == "--data-dir") {
            if (!walk.TakeValue(dataDir, false))
                return Fail(err, kWho, "--data-dir needs a directory");
        } else if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9')) {
            return Fail(err, kWho, "unknown option " + platform::Quoted(a) + " (" + kUsage + ")");
        } else {
            words.push_back(a);
        }
    }
    if (words.empty())
        return Fail(err, kWho, std::string("missing action (") + kUsage + ")");
    const std::string& action = words[0];
    size_t wanted = action == "set" ? 3 : 2;
    if ((action != "get" && action != "set" && action != "delete") || words.size() != wanted)
        return Fail(
            err, kWho,
            "expected 'get KEY', 'set KEY N' or 'delete KEY' (" + std::string(kUsage) + ")");
    const std::string& key = words[1];
    if (key.empty())
        return Fail(err, kWho, "the key is empty");
    int value = 0;
    if (action == "set") {
        const std::string& n = words[2];
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
        if (ec != std::errc() || end != n.data() + n.size())
            return Fail(err, kWho, platform::Quoted(n) + " is not a whole number");
    }
    // A run of its own: the store is read afresh from the directory it names.
    platform::Engine engine;
    if (!dataDir.empty())
        platform::App::SetPersistentDataPath(dataDir);
    std::string error;
    // A running game holds the store in memory and would write over this change.
    auto lock = DataFolderLock::Take(platform::App::PersistentDataPath().string(), error);
    if (!lock)
        return Fail(err, kWho, error);
    // A damaged store is kept aside on the first read; the player hears of it.
    (void)platform::Prefs::HasKey(key);
    for (const platform::LogEntry& e : platform::Log::Entries())
        if (e.level == platform::LogLevel::Warning)
            err << "nutrun prefs: " << e.message << "\n";
    if (action == "get") {
        if (!platform::Prefs::HasKey(key))
            return Fail(err, kWho, "no value for " + platform::Quoted(key));
        out << platform::Prefs::GetInt(key) << "\n";
    } else if (action == "set") {
        if (!platform::Prefs::SetInt(key, value))
            return WriteFailed(err);
        out << key << " = " << value << "\n";
    } else {
        if (!platform::Prefs::DeleteKey(key))
            return WriteFailed(err);
        out << "deleted " << key << "\n";
    }
    return 0;
}

}  // namespace app
