// The save manager's front door for one pairing of record types: a save object loaded from
// disk (or created and written) on first use and written back on demand, named profiles
// handled the same way, PNG textures beside the saves, and events around every load and save.
// Each pairing of TSave and TProfile has its own state (in each engine) and events.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "save/GameSaver/GameSaverBase.h"
#include "save/GameSaver/ISaveLoadReciever.h"
#include "save/GameSaver/JsonSaver.h"

namespace Orvane::GameSaver {

template <class TSave, class TProfile>
class GameSaverGeneric : public GameSaverBase {
    static_assert(std::is_default_constructible_v<TSave> &&
                  std::is_default_constructible_v<TProfile>);

  public:
    /// The save object, loaded from its file or created (and written) on first use; later
    /// reads never touch the disk. Callers change it in place, then call SaveChanged().
    /// A file that does not read throws SaveFileError, and the object stays unloaded.
    static std::shared_ptr<TSave> Save() {
        State& s = Use();
        if (!s.s_save)
            LoadSaveFromFile();
        return s.s_save;
    }

    /// Writes the whole save object: OnBeforeSavingSave, the write, OnSavedSave.
    static void SaveChanged() {
        Use();
        OnBeforeSavingSave.Invoke();
        SaveToDisc();
        OnSavedSave.Invoke();
    }

    /// The profile `name`, loaded or created (and written) on first use.
    static std::shared_ptr<TProfile> GetProfile(const std::string& name) {
        Use();
        return LoadProfileFromFile(name);
    }

    /// Writes profile `name`, which must have been loaded (std::out_of_range otherwise).
    static void SaveProfile(const std::string& name) {
        Use();
        OnBeforeSavingProfile.Invoke(name);
        SaveProfileToDisc(name);
        OnSavedProfile.Invoke(name);
    }

    /// Stores `texture` as <save directory>/<name>.png; never enciphered, no events.
    static void SaveTexture(const platform::Texture2D& texture, const std::string& name) {
        Use();
        WriteTexture(texture, name);
    }
    /// The texture stored under `name`, or null when there is none (or it is not a PNG image,
    /// which is logged). Not cached.
    static std::shared_ptr<platform::Texture2D> LoadTexture(const std::string& name) {
        Use();
        return ReadTexture(name);
    }

  protected:
    static inline platform::Event<> OnBeforeSavingSave;
    static inline platform::Event<> OnSavedSave;
    static inline platform::Event<> OnBeforeLoadSave;
    static inline platform::Event<> OnLoadedSave;
    static inline platform::Event<const std::string&> OnBeforeLoadProfile;
    static inline platform::Event<const std::string&> OnLoadedProfile;
    static inline platform::Event<const std::string&> OnBeforeSavingProfile;
    static inline platform::Event<const std::string&> OnSavedProfile;

  private:
    using SaveAsset = ScriptableSaveDataGeneric<TSave>;
    using ProfileAsset = ScriptableSaveDataGeneric<TProfile>;

    struct State {
        bool constructed = false;
        std::shared_ptr<TSave> s_save;
        std::map<std::string, std::shared_ptr<TProfile>> s_profiles;
    };

    // Each engine has its own: a test and a replay side by side share no save object.
    struct StateOfEngine {
        State state;
    };
    static State& Raw() { return platform::Engine::Current().State<StateOfEngine>().state; }

    /// The pairing's static construction, once before its first use (and again after a
    /// reset): an empty profile map and the subscription to the deletion event.
    static State& Use() {
        State& s = Raw();
        if (!s.constructed) {
            static const bool registered = (RegisterPairingReset(&Reset), true);
            (void)registered;
            s.constructed = true;
            s.s_profiles.clear();
            OnSavesDeleted.Subscribe(&SavesDeleted);
        }
        return s;
    }

    static void Reset() {
        State& s = Raw();
        s.constructed = false;
        s.s_save = nullptr;
        s.s_profiles.clear();
        for (auto* e : {&OnBeforeSavingSave, &OnSavedSave, &OnBeforeLoadSave, &OnLoadedSave})
            e->Reset();
        for (auto* e :
             {&OnBeforeLoadProfile, &OnLoadedProfile, &OnBeforeSavingProfile, &OnSavedProfile})
            e->Reset();
    }

    static void SavesDeleted() {
        State& s = Raw();
        s.s_save = nullptr;
        std::vector<std::string> names;
        for (const auto& entry : s.s_profiles)
            names.push_back(entry.first);
        for (const std::string& name : names) {
            s.s_profiles[name] = nullptr;
            SaveProfile(name);
        }
        SaveChanged();
    }

    static void GetEncryptionKeyWithCurrentSettings() {
        JsonSaver::SetEncryptionKey(CurrentEncryptionKey());
    }

    template <class T>
    static void AfterRead(const std::shared_ptr<T>& object) {
        if constexpr (std::is_base_of_v<ISaveLoadReciever, T>) {
            if (object)
                static_cast<ISaveLoadReciever&>(*object).OnAfterDeserialize();
        }
    }
    template <class T>
    static void BeforeWrite(const std::shared_ptr<T>& object) {
        if constexpr (std::is_base_of_v<ISaveLoadReciever, T>) {
            if (object)
                static_cast<ISaveLoadReciever&>(*object).OnBeforeSerialize();
        }
    }

    /// The editor's save override, or null outside the editor or when none is set. An asset
    /// of another record type is a configuration error: logged, and the save then lives in
    /// memory only, so that no file is touched while an override is set.
    static bool EditorSaveOverride(std::shared_ptr<SaveAsset>& asset) {
        asset = nullptr;
        if (!platform::App::IsEditor())
            return false;
        const auto& any = Settings()->SaveOverride();
        if (!any)
            return false;
        asset = std::dynamic_pointer_cast<SaveAsset>(any);
        if (!asset)
            platform::Log::Error(
                "GameSaver: the save override asset does not hold the game's save type; the "
                "save is kept in memory only");
        return true;
    }

    static void LoadSaveFromFile() {
        State& s = Raw();
        OnBeforeLoadSave.Invoke();
        LoadSaveFromDisc();
        if (!s.s_save) {
            s.s_save = std::make_shared<TSave>();
            SaveToDisc();
        }
        OnLoadedSave.Invoke();
    }

    static void LoadSaveFromDisc() {
        State& s = Raw();
        std::shared_ptr<SaveAsset> asset;
        if (EditorSaveOverride(asset)) {
            s.s_save = asset ? asset->SaveObject() : nullptr;
        } else {
            GetEncryptionKeyWithCurrentSettings();
            const auto settings = Settings();
            s.s_save =
                JsonSaver::LoadJson<TSave>(settings->SavesFullDirectory(), settings->SaveName());
        }
        AfterRead(s.s_save);
    }

    static void SaveToDisc() {
        State& s = Raw();
        BeforeWrite(s.s_save);
        std::shared_ptr<SaveAsset> asset;
        if (EditorSaveOverride(asset)) {
            if (asset) {
                asset->SetSaveObject(s.s_save);
                asset->SetDirty();
            }
            return;
        }
        GetEncryptionKeyWithCurrentSettings();
        const auto settings = Settings();
        JsonSaver::SaveToJson(s.s_save, settings->SavesFullDirectory(), settings->SaveName());
        platform::Trace::Emit("save", {{"file", settings->SavePath()}});
    }

    static std::shared_ptr<TProfile> LoadProfileFromFile(const std::string& name) {
        State& s = Raw();
        // A name whose object was dropped by DeleteAllSaves loads (or is created) afresh, as
        // the save object does.
        if (auto it = s.s_profiles.find(name); it != s.s_profiles.end() && it->second)
            return it->second;
        OnBeforeLoadProfile.Invoke(name);
        std::shared_ptr<TProfile> profile = LoadProfileFromDisc(name);
        if (!profile) {
            profile = std::make_shared<TProfile>();
            s.s_profiles[name] = profile;
            SaveProfileToDisc(name);
        }
        OnLoadedProfile.Invoke(name);
        return profile;
    }

    static std::shared_ptr<TProfile> LoadProfileFromDisc(const std::string& name) {
        State& s = Raw();
        std::shared_ptr<TProfile> profile;
        std::shared_ptr<ProfileAsset> asset;
        if (platform::App::IsEditor() && Settings()->TryGetProfileOverride(name, asset)) {
            profile = asset->SaveObject();
        } else {
            GetEncryptionKeyWithCurrentSettings();
            profile = JsonSaver::LoadJson<TProfile>(Settings()->SavesFullDirectory(),
                                                    GetProfileFileName(name));
        }
        AfterRead(profile);
        s.s_profiles[name] = profile;
        return profile;
    }

    static void SaveProfileToDisc(const std::string& name) {
        State& s = Raw();
        auto it = s.s_profiles.find(name);
        if (it == s.s_profiles.end())
            throw std::out_of_range("GameSaver: profile '" + name + "' was never loaded");
        std::shared_ptr<TProfile> profile = it->second;
        BeforeWrite(profile);
        std::shared_ptr<ProfileAsset> asset;
        if (platform::App::IsEditor() && Settings()->TryGetProfileOverride(name, asset)) {
            asset->SetSaveObject(profile);
            asset->SetDirty();
            return;
        }
        GetEncryptionKeyWithCurrentSettings();
        JsonSaver::SaveToJson(profile, Settings()->SavesFullDirectory(), GetProfileFileName(name));
    }
};

}  // namespace Orvane::GameSaver
