// Everything a game configures about the save package: where its files go, what they are
// called, whether and with which key they are enciphered, and, in the editor only, which
// save-data assets stand in for those files. Shipped as the loadable resource
// "GameSaverSettings" (a JSON object of the authored fields); the package never writes it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "save/GameSaver/SaveDataAssets.h"

namespace Orvane::GameSaver {

/// One editor-only profile override: profile `Name` is held in asset `Profile`.
struct ProfileOverride {
    std::string Name;
    std::shared_ptr<ScriptableSaveDataBase> Profile;
};

class GameSaverSettings {
  public:
    /// Where designers create the asset, its default file name and its menu order.
    static constexpr const char* kMenuPath = "Game Saver/Game Saver Settings";
    static constexpr const char* kDefaultFileName = "GameSaverSettings";
    static constexpr int kMenuOrder = 131;
    /// The construction default of the key. The cipher sees its low 16 bits, 0x3C17, whose top
    /// five bits (00111) differ from the surrogates' (11011): every character below U+0800,
    /// which covers JSON syntax and the game's own text, enciphers outside 0xD800-0xDFFF.
    static constexpr int32_t kDefaultEncryptionKey = 0x2F5A3C17;

    const std::string& SaveName() const { return _saveName; }
    /// Replaces the save file name for the rest of the run (the asset is not written).
    void SetSaveName(std::string name) { _saveName = std::move(name); }
    const std::string& ProfilePrefix() const { return _profilePrefix; }
    const std::string& DefaultProfileName() const { return _defaultProfileName; }
    const std::string& SavesRelativeDirectory() const { return _savesRelativeDirectory; }
    /// Replaces the directory for the rest of the run (the asset is not written).
    void SetSavesRelativeDirectory(std::string directory) {
        _savesRelativeDirectory = std::move(directory);
    }
    bool EncryptInDevBuilds() const { return _encryptInDevBuilds; }
    bool EncryptInRelease() const { return _encryptInRelease; }
    int32_t EncryptionKey() const { return _encryptionKey; }
    /// Editor only: the asset that holds the save object instead of the save file.
    const std::shared_ptr<ScriptableSaveDataBase>& SaveOverride() const { return _saveOverride; }
    /// Editor only: profiles held in assets instead of files, by name; none when unset.
    const std::optional<std::vector<ProfileOverride>>& ProfileOverrides() const {
        return _profileOverrides;
    }

    /// The persistent data directory joined with SavesRelativeDirectory().
    std::string SavesFullDirectory() const;
    /// SavesFullDirectory() joined with SaveName(), then ".json".
    std::string SavePath() const;

    /// The settings of a game that ships none: construction defaults, made on first use and
    /// the same object on every later call.
    static std::shared_ptr<GameSaverSettings> DefaultSettings();

    /// The first override named `name` (exact match) whose asset holds a T; false if none.
    template <class T>
    bool TryGetProfileOverride(const std::string& name,
                               std::shared_ptr<ScriptableSaveDataGeneric<T>>& profile) const {
        profile = nullptr;
        if (!_profileOverrides)
            return false;
        for (const ProfileOverride& entry : *_profileOverrides) {
            if (entry.Name != name)
                continue;
            auto typed = std::dynamic_pointer_cast<ScriptableSaveDataGeneric<T>>(entry.Profile);
            if (!typed)
                continue;
            profile = std::move(typed);
            return true;
        }
        return false;
    }

    /// Editor tooling: the asset references, which asset files do not hold.
    void EditorSetSaveOverride(std::shared_ptr<ScriptableSaveDataBase> asset) {
        _saveOverride = std::move(asset);
    }
    void EditorSetProfileOverrides(std::optional<std::vector<ProfileOverride>> overrides) {
        _profileOverrides = std::move(overrides);
    }

    /// The authored fields that the asset file holds, in declaration order.
    template <class V>
    void Reflect(V& v) {
        v("_saveName", _saveName);
        v("_profilePrefix", _profilePrefix);
        v("_defaultProfileName", _defaultProfileName);
        v("_savesRelativeDirectory", _savesRelativeDirectory);
        v("_encryptInDevBuilds", _encryptInDevBuilds);
        v("_encryptInRelease", _encryptInRelease);
        v("_encryptionKey", _encryptionKey);
    }

    /// Forgets the object DefaultSettings() made for the current engine.
    static void ResetDefaultSettings();

  private:
    std::string _saveName = "SData";
    std::string _profilePrefix = "Profile_";
    std::string _defaultProfileName = "Default";
    std::string _savesRelativeDirectory = "Prog";
    std::shared_ptr<ScriptableSaveDataBase> _saveOverride;
    std::optional<std::vector<ProfileOverride>> _profileOverrides;
    bool _encryptInDevBuilds = false;
    bool _encryptInRelease = true;
    int32_t _encryptionKey = kDefaultEncryptionKey;
};

}  // namespace Orvane::GameSaver
