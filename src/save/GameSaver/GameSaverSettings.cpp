#include "save/GameSaver/GameSaverSettings.h"

#include "save/GameSaver/SavePaths.h"

namespace Orvane::GameSaver {

std::shared_ptr<GameSaverSettings> GameSaverSettings::_defaultSettings;

std::string GameSaverSettings::SavesFullDirectory() const {
    return JoinPath(platform::App::PersistentDataPath().string(), _savesRelativeDirectory);
}

std::string GameSaverSettings::SavePath() const {
    return JoinPath(SavesFullDirectory(), _saveName) + ".json";
}

std::shared_ptr<GameSaverSettings> GameSaverSettings::DefaultSettings() {
    if (!_defaultSettings)
        _defaultSettings = std::make_shared<GameSaverSettings>();
    return _defaultSettings;
}

void GameSaverSettings::ResetDefaultSettings() {
    _defaultSettings = nullptr;
}

}  // namespace Orvane::GameSaver
