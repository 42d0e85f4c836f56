// Settings of the run that the engine and the game read: build flags (editor, development) and
// where persistent data and shipped assets live. Each engine has its own, at their defaults.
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

    /// Called after every completed durable write or removal (serialization/durable_write.h),
    /// which is how saves and prefs reach the persistent data directory: where that
    /// directory is a copy of a store kept elsewhere (the browser's IndexedDB), the hook
    /// brings the store up to date. One per process; null for none.
    static void SetPersistentDataWrittenHook(void (*hook)());
    static void PersistentDataWritten();
};

namespace detail {
/// One engine's settings; empty paths take their defaults on first use.
struct AppState {
    bool editor = false;
    bool development = false;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
};
}  // namespace detail

}  // namespace platform
