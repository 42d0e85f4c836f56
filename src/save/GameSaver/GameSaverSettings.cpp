/*
 * Builds the save paths from the persistent data directory and the configured names, and keeps one
 * default settings object per engine. Paths are computed on every call, so a changed directory or
 * save name applies from the next file access.
 */
#include "save/GameSaver/GameSaverSettings.h"

#include "platform/core/engine.h"
#include "save/GameSaver/SavePaths.h"

namespace Orvane::GameSaver {

namespace {
// The defaults handed out, one object per engine.
struct DefaultsOfEngine {
    std::shared_ptr<GameSaverSettings> settings;
};
std::shared_ptr<GameSaverSettings>& Defaults() {
    return platform::Engine::Current().State<DefaultsOfEngine>().settings;
}
}  // namespace

std::string GameSaverSettings::SavesFullDirectory() const {
    return JoinPath(platform::App::PersistentDataPath().string(), _savesRelativeDirectory);
}

std::string GameSaverSettings::SavePath() const {
    return JoinPath(SavesFullDirectory(), _saveName) + ".json";
}

std::shared_ptr<GameSaverSettings> GameSaverSettings::DefaultSettings() {
    std::shared_ptr<GameSaverSettings>& defaults = Defaults();
    if (!defaults)
        defaults = std::make_shared<GameSaverSettings>();
    return defaults;
}

// Anyone still holding the old object keeps it alive; the next DefaultSettings() call makes a new
// one.
void GameSaverSettings::ResetDefaultSettings() {
    Defaults() = nullptr;
}

}  // namespace Orvane::GameSaver
