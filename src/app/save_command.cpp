#include "app/save_command.h"

#include <exception>
#include <filesystem>
#include <ostream>

#include "app/command_line.h"
#include "app/data_lock.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/printable.h"
#include "platform/serialization/json_write.h"
#include "save/GameSaver.h"

namespace app {

namespace {
// How its failures start.
constexpr std::string_view kWho = "nutrun save";
constexpr const char* kUsage =
    "usage: nutrun save print|path|reset [--data-dir DIR] [--development]";

/// The nearest of `directory` and its parents that exists; empty when none does.
std::filesystem::path NearestExisting(std::filesystem::path directory) {
    std::error_code ec;
    while (!directory.empty() && !std::filesystem::exists(directory, ec)) {
        if (directory == directory.parent_path())
            return {};
        directory = directory.parent_path();
    }
    return directory;
}
}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string action;
    std::string dataDir;
    bool development = false;
    ArgWalk walk(args);
    while (walk.Next()) {
        const std::string& a = walk.arg();
        using platform::Quoted;
        if (a == "--help" || a == "-h") {
            out << kUsage << "\n";
            return 0;
        } else if (a == "--data-dir") {
            if (!walk.TakeValue(dataDir, false))
                return Fail(err, kWho, "--data-dir needs a directory");
        } else if (a == "--development") {
            development = true;
        } else if (!a.empty() && a[0] == '-') {
            return Fail(err, kWho, "unknown option " + Quoted(a) + " (" + kUsage + ")");
        } else if (action.empty()) {
            action = a;
        } else {
            return Fail(err, kWho, "unexpected argument " + Quoted(a) + " (" + kUsage + ")");
        }
    }
    if (action != "print" && action != "path" && action != "reset")
        return Fail(err, kWho,
                    (action.empty() ? std::string("missing action")
                                    : "unknown action " + platform::Quoted(action)) +
                        " (" + kUsage + ")");

    // The command is a run of its own: settings and records are looked up afresh for the
    // data directory and build it names.
    platform::Engine engine;
    if (!dataDir.empty())
        platform::App::SetPersistentDataPath(dataDir);
    if (development)
        platform::App::SetDevelopmentBuild(true);
    GameSaver::ResetStaticState();
    std::unique_ptr<DataFolderLock> lock;
    if (action != "path") {
        // A running game holds the save in memory and would write over what this changes.
        std::string error;
        lock = DataFolderLock::Take(platform::App::PersistentDataPath().string(), error);
        if (!lock)
            return Fail(err, kWho, error);
    }
    try {
        if (action == "path") {
            out << GameSaver::Settings()->SavePath() << "\n";
        } else if (action == "print") {
            // The package's own read, without the game's recovery: a support tool reports a
            // damaged save and leaves it where it is.
            auto save = Orvane::GameSaver::GameSaverGeneric<SaveGame, BaseProfile>::Save();
            out << platform::WriteJsonText(*save) << "\n";
        } else {
            // Reports what it did: a path that is not a directory holds no saves to delete.
            const std::filesystem::path directory = GameSaver::Settings()->SavesFullDirectory();
            const std::filesystem::path existing = NearestExisting(directory);
            if (!existing.empty() && !std::filesystem::is_directory(existing))
                return Fail(err, kWho,
                            platform::Printable(existing.string(), 200) +
                                ": not a directory, so it holds no saves");
            if (existing != directory) {
                out << "no saves in " << directory.string() << "\n";
                return 0;
            }
            GameSaver::DeleteAllSaves();
            out << "deleted the saves in " << directory.string() << "\n";
        }
    } catch (const std::exception& e) {
        return Fail(err, kWho, platform::Printable(e.what(), 400));
    }
    return 0;
}

}  // namespace app
