// Program-wide settings that the engine and the game read: build flags (editor, development),
// where persistent data and shipped assets live, and the random seed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

class App {
  public:
    /// True in `--editor` runs: editor-only code paths and debug drawing are on.
    static bool IsEditor();
    static void SetEditor(bool on);
    /// True in `--development` runs (a development build).
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool on);

    /// Persistent data directory: `--data-dir`, else $XDG_DATA_HOME/nutrun, else
    /// ~/.local/share/nutrun. Created on first use.
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path dir);

    /// Root of the shipped assets (scenes, prefabs, data assets, resources).
    static std::filesystem::path AssetsPath();
    static void SetAssetsPath(std::filesystem::path dir);

    /// Resets every setting to its start-up value (tests call this between cases).
    static void Reset();
};

}  // namespace platform
