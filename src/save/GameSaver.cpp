#include "save/GameSaver.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "save/GameSaver/SaveFiles.h"

namespace {
// Whether this engine's run swept the save folder already (a new run sweeps again).
struct TemporariesSwept {
    bool done = false;
};
bool& Swept() {
    return platform::Engine::Current().State<TemporariesSwept>().done;
}
}  // namespace

void GameSaver::SweepTemporaryFilesOnce() {
    // A restart played within one engine (ResetStaticState) sweeps again.
    static const bool registered = (RegisterPairingReset([] { Swept() = false; }), true);
    (void)registered;
    if (Swept())
        return;
    Swept() = true;
    for (const std::string& path :
         Orvane::GameSaver::files::SweepTemporaryFiles(Settings()->SavesFullDirectory()))
        platform::Log::Warning("GameSaver: removed '" + path +
                               "', the temporary file of a save that was interrupted");
}

std::shared_ptr<SaveGame> GameSaver::Save() {
    SweepTemporaryFilesOnce();
    try {
        return Base::Save();
    } catch (const Orvane::GameSaver::SaveFileError& error) {
        const std::exception_ptr unreadable = std::current_exception();
        std::string kept;
        try {
            kept = KeepDamagedSave(error.path());
        } catch (const std::exception& moveError) {
            // Starting afresh would overwrite the only copy; the error goes on instead.
            platform::Log::Error("GameSaver: the save file '" + error.path() +
                                 "' could not be read (" + error.reason() +
                                 ") and could not be kept aside (" + moveError.what() + ")");
            std::rethrow_exception(unreadable);
        }
        // Recovered: the old file is kept and the game plays on, so a warning, not an error.
        platform::Log::Warning("GameSaver: the save file '" + error.path() +
                               "' could not be read (" + error.reason() + "); it was kept as '" +
                               kept + "' and the game starts from a new save");
        return Base::Save();
    }
}

namespace {
/// Renames `from` to `to` unless `to` exists; the errno of a failure, ENOSYS where the system
/// has no such rename (the browser's file system).
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0
                                                                                            : errno;
#else
    (void)from;
    (void)to;
    return ENOSYS;
#endif
}
}  // namespace

std::string GameSaver::KeepDamagedSave(const std::string& path) {
    std::string stem = path;
    if (stem.size() >= 5 && stem.compare(stem.size() - 5, 5, ".json") == 0)
        stem.resize(stem.size() - 5);
    for (int n = 1;; ++n) {
        const std::string target = stem + ".damaged-" + std::to_string(n) + ".json";
        // Never replaces a file kept before: the rename refuses an existing target.
        int error = RenameNoReplace(path, target);
        if (error == 0)
            return target;
        if (error == EEXIST)
            continue;
        if (error == EINVAL || error == ENOSYS) {
            // A file system without no-replace renames: test first (the game is one thread).
            if (std::filesystem::exists(target))
                continue;
            std::filesystem::rename(path, target);
            return target;
        }
        throw std::filesystem::filesystem_error("cannot keep the damaged save", path, target,
                                                std::error_code(error, std::generic_category()));
    }
}
