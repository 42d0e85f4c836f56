// The save manager's part that does not depend on the record types: the settings lookup,
// deleting every save, profile file names and the deletion event. Used only through statics.
#pragma once

#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/image/texture2d.h"
#include "save/GameSaver/GameSaverSettings.h"

namespace Orvane::GameSaver {

class GameSaverBase {
  public:
    /// The settings in use: the loadable resource "GameSaverSettings" when it ships, else
    /// GameSaverSettings::DefaultSettings(). Looked up on first use and kept for the run.
    static std::shared_ptr<GameSaverSettings> Settings();

    /// Deletes every file directly in the save directory, then raises OnSavesDeleted: every
    /// save pairing used so far forgets its objects and writes them back empty.
    static void DeleteAllSaves();
    /// Deletes every file directly in the save directory (subdirectories stay); the objects
    /// in memory are not touched and no event is raised.
    static void DeleteSaves();

    /// Returns the current engine's package to its state at program start: no settings looked
    /// up, no objects loaded, every event back to its do-nothing handler, key 0. All of it is
    /// the engine's own, so a new Engine starts so; this plays a restart within one engine.
    static void ResetStaticState();

  protected:
    static inline platform::Event<> OnSavesDeleted;

    /// The settings' profile prefix followed by `profileName` (no extension).
    static std::string GetProfileFileName(const std::string& profileName);

    /// The key for the next file access: the settings' key when the switch of this build
    /// (development builds and the editor, or release) is on, else 0.
    static int CurrentEncryptionKey();

    /// Stores `texture` as <save directory>/<name>.png (creating the directory).
    static void WriteTexture(const platform::Texture2D& texture, const std::string& name);
    /// The texture in <save directory>/<name>.png, or null when there is none or it is not
    /// a PNG image (logged).
    static std::shared_ptr<platform::Texture2D> ReadTexture(const std::string& name);

    /// A pairing of record types registers how to return to its start (ResetStaticState).
    static void RegisterPairingReset(void (*reset)());
};

}  // namespace Orvane::GameSaver
