/*
 * Resolves the current engine's save settings and derives from them the directory, profile file
 * names and cipher key that the save pairings work with; it also deletes saves and stores PNG
 * textures beside them. Settings() caches its result in the engine's state, so the first lookup
 * holds until ResetStaticState clears it. Pairings derive from this class, register a reset
 * function here and subscribe to OnSavesDeleted, which is how DeleteAllSaves and ResetStaticState
 * reach state that lives in the templates.
 */
#include "save/GameSaver/GameSaverBase.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/assets/resources.h"
#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/image/png_codec.h"
#include "platform/serialization/durable_write.h"
#include "save/GameSaver/JsonSaver.h"
#include "save/GameSaver/SaveErrors.h"
#include "save/GameSaver/SaveFiles.h"
#include "save/GameSaver/SavePaths.h"

namespace Orvane::GameSaver {

namespace {
constexpr const char* kSettingsResource = "GameSaverSettings";

// Shared by the whole process, unlike the per-engine settings, and never emptied: a pairing
// registers once, and its entry must still be there for later resets.
std::vector<void (*)()>& PairingResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

// The settings in use, per engine: a new engine reads them again.
struct SettingsOfEngine {
    std::shared_ptr<GameSaverSettings> settings;
};
std::shared_ptr<GameSaverSettings>& CurrentSettings() {
    return platform::Engine::Current().State<SettingsOfEngine>().settings;
}

std::string TexturePath(const std::string& directory, const std::string& name) {
    return JoinPath(directory, name) + ".png";
}
}  // namespace

std::shared_ptr<GameSaverSettings> GameSaverBase::Settings() {
    // A reference to the engine's slot, so the assignments below fill the cache itself.
    std::shared_ptr<GameSaverSettings>& _settings = CurrentSettings();
    if (_settings)
        return _settings;
    // A game that ships no settings runs on the defaults without a word in the log; a
    // settings file that does not read is logged by the asset loader.
    if (platform::Resources::Exists(kSettingsResource)) {
        // The copy keeps later changes such as SetSaveName() out of the loaded asset.
        if (auto asset = platform::Resources::Load<GameSaverSettings>(kSettingsResource))
            _settings = std::make_shared<GameSaverSettings>(*asset);
    }
    // Covers both a missing resource and one that failed to load, so callers can use the result
    // without a null check.
    if (!_settings)
        _settings = GameSaverSettings::DefaultSettings();
    return _settings;
}

// The files must go first: the event's handlers write fresh, empty objects into the same
// directory, and the reverse order would delete those too. If a deletion throws, the event is not
// raised and the loaded objects stay.
void GameSaverBase::DeleteAllSaves() {
    DeleteSaves();
    OnSavesDeleted.Invoke();
}

void GameSaverBase::DeleteSaves() {
    namespace fs = std::filesystem;
    const fs::path directory = Settings()->SavesFullDirectory();
    if (!fs::is_directory(directory))
        return;
    // Paths are gathered before anything is removed, because changing a directory during iteration
    // leaves it unspecified what the iterator still sees. A link to a directory counts as a file
    // here: the link goes, its target stays.
    std::vector<fs::path> doomed;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        if (!entry.is_directory() || entry.is_symlink())
            doomed.push_back(entry.path());
    platform::FileSystemCalls& calls = platform::FileSystem();
    // A file that has vanished in the meantime (ENOENT) counts as deleted; any other error stops
    // the loop and leaves the remaining files in place.
    for (const fs::path& path : doomed)
        if (int error = calls.Unlink(path.string()); error != 0 && error != ENOENT)
            throw fs::filesystem_error("cannot delete save file", path,
                                       std::error_code(error, std::generic_category()));
    // The removals outlive a power cut once the folder is on disk.
    if (!doomed.empty())
        calls.SyncDirectory(directory.string());
}

void GameSaverBase::ResetStaticState() {
    CurrentSettings() = nullptr;
    GameSaverSettings::ResetDefaultSettings();
    OnSavesDeleted.Reset();
    JsonSaver::SetEncryptionKey(0);
    // Each reset also marks its pairing as not constructed, so its next use subscribes to
    // OnSavesDeleted again; the subscription was dropped above.
    for (auto reset : PairingResets())
        reset();
}

std::string GameSaverBase::GetProfileFileName(const std::string& profileName) {
    return Settings()->ProfilePrefix() + profileName;
}

// With the default settings, a development build gets 0 (plain text) and a release build gets
// 0x2F5A3C17.
int GameSaverBase::CurrentEncryptionKey() {
    const auto settings = Settings();
    const bool development = platform::App::IsDevelopmentBuild() || platform::App::IsEditor();
    const bool encrypt =
        development ? settings->EncryptInDevBuilds() : settings->EncryptInRelease();
    return encrypt ? settings->EncryptionKey() : 0;
}

void GameSaverBase::WriteTexture(const platform::Texture2D& texture, const std::string& name) {
    const std::string directory = Settings()->SavesFullDirectory();
    JsonSaver::CheckOrCreateDirectory(directory);
    std::vector<uint8_t> png;
    std::string error;
    // Encoding finishes in memory before the file is opened, so a texture that cannot be encoded
    // leaves an earlier PNG of that name untouched.
    if (!platform::EncodePng(texture, png, error))
        throw std::invalid_argument("cannot save texture '" + name + "': " + error);
    files::WriteAllDurably(TexturePath(directory, name),
                           std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

std::shared_ptr<platform::Texture2D> GameSaverBase::ReadTexture(const std::string& name) {
    const std::string path = TexturePath(Settings()->SavesFullDirectory(), name);
    std::optional<std::string> bytes;
    try {
        // An unreadable texture ends in a log entry and null, whereas an unreadable save throws; a
        // missing file gives null without a log entry.
        bytes = files::ReadAll(path, files::kTextureFileLimit);
    } catch (const SaveFileError& e) {
        platform::Log::Error("GameSaver: texture file '" + path + "': " + e.reason());
        return nullptr;
    }
    if (!bytes)
        return nullptr;
    auto texture = std::make_shared<platform::Texture2D>(2, 2);
    std::string error;
    if (!platform::DecodePng(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(),
                             *texture, error)) {
        platform::Log::Error("GameSaver: texture file '" + path + "': " + error);
        return nullptr;
    }
    return texture;
}

void GameSaverBase::RegisterPairingReset(void (*reset)()) {
    PairingResets().push_back(reset);
}

}  // namespace Orvane::GameSaver
