// The game's binding of the save package: its record SaveGame with the empty BaseProfile.
// Game code reads and changes GameSaver::Save() in place, then calls GameSaver::SaveChanged().
#pragma once

#include <memory>
#include <string>

#include "save/GameSaver/GameSaverGeneric.h"
#include "save/SaveGame.h"

class GameSaver : public Orvane::GameSaver::GameSaverGeneric<SaveGame, BaseProfile> {
    using Base = Orvane::GameSaver::GameSaverGeneric<SaveGame, BaseProfile>;

  public:
    /// The save record. A save file that no longer reads (damaged, or enciphered with another
    /// key) does not stop the game: it is kept beside the save under a name of its own, the
    /// error log names both files, and the game starts from a new record.
    /// On the first read of a run, the temporary files of saves that were interrupted (the
    /// process killed mid-write) are removed from the save directory and logged.
    static std::shared_ptr<SaveGame> Save();

    /// Moves the unreadable save file at `path` to "<name>.damaged-<n>.json" beside it, with
    /// the first n from 1 that names no file yet; returns the new path. Throws
    /// std::filesystem::filesystem_error when the file cannot be moved.
    static std::string KeepDamagedSave(const std::string& path);

  private:
    static void SweepTemporaryFilesOnce();
};
