/*
 * Keeps int settings per engine, in memory and in prefs.json. Values loads the file on first use
 * and serves the map from then on; a change goes into that map and then through Store, which
 * writes the whole file again. Entries that are no int in range are held as text and written back,
 * so a save does not lose them. A store that can't be parsed is renamed out of the way or, failing
 * that, left unwritten until a reload.
 */
#include "platform/core/prefs.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/serialization/durable_write.h"
#include "platform/serialization/json_file.h"

namespace platform {

namespace {
std::optional<std::map<std::string, int>>& Cached() {
    return Engine::Current().state().prefs.values;
}

std::filesystem::path PrefsPath() {
    return App::PersistentDataPath() / "prefs.json";
}

/// Moves an unreadable store aside under a new name; that name, or empty when it cannot.
std::string KeepAside(const std::filesystem::path& path) {
    for (int n = 1; n < 1000; ++n) {
        auto kept = path.parent_path() / ("prefs.damaged-" + std::to_string(n) + ".json");
        std::error_code ec;
        if (std::filesystem::exists(kept, ec) || ec)
            continue;
        if (FileSystem().Rename(path.string(), kept.string()) != 0)
            return "";
        FileSystem().SyncDirectory(path.parent_path().string());
        return kept.string();
    }
    return "";
}

std::map<std::string, int>& Values() {
    auto& state = Engine::Current().state().prefs;
    auto& cached = state.values;
    if (cached)
        return *cached;
    // Set before reading, so the early returns below leave an empty map that counts as loaded; the
    // file is not tried again until Reload.
    cached.emplace();
    state.others.clear();
    state.keepOff = false;
    const auto path = PrefsPath();
    std::error_code ec;
    // The link itself is tested, so one whose target is missing still counts as a store, not as a
    // first run.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return *cached;
    std::string error;
    auto json = ReadJsonFile(path, error);
    if (!json || !json->is_object()) {
        if (json)
            error = path.string() + ": not a JSON object";
        const std::string kept = KeepAside(path);
        if (kept.empty()) {
            state.keepOff = true;
            Log::Warning("Prefs: " + error + "; it could not be kept aside, so it is not written");
        } else {
            Log::Warning("Prefs: " + error + "; it was kept as " + kept +
                         " and the store starts empty");
        }
        return *cached;
    }
    // Only whole numbers that fit: a larger one would wrap into another value.
    auto fits = [](const nlohmann::json& v) {
        // Unsigned goes first because is_number_integer holds for it too: 18446744073709551615
        // read as int64_t would become -1 and pass.
        if (v.is_number_unsigned())
            return v.get<uint64_t>() <= uint64_t{INT32_MAX};
        return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
               v.get<int64_t>() <= INT32_MAX;
    };
    for (auto& [k, v] : json->items()) {
        if (fits(v))
            (*cached)[k] = v.get<int>();
        else
            state.others[k] = v.dump();
    }
    return *cached;
}

bool Store() {
    auto& state = Engine::Current().state().prefs;
    nlohmann::json j = nlohmann::json::object();
    // Callers must have run Values() already: a first load inside this loop would clear the map
    // being walked.
    for (auto& [k, text] : state.others)
        if (!Values().count(k))
            j[k] = nlohmann::json::parse(text, nullptr, false);
    for (auto& [k, v] : Values())
        j[k] = v;
    const auto path = PrefsPath();
    // Only the write is refused; the change stays in memory.
    if (state.keepOff) {
        Log::Error("Prefs: not writing " + path.string() + ", which could not be read");
        return false;
    }
    std::string failed;
    if (int error = WriteDurably(path.string(), j.dump(), failed)) {
        Log::Error("Prefs: cannot write " + failed + ": " + std::strerror(error));
        return false;
    }
    return true;
}
}  // namespace

int Prefs::GetInt(const std::string& key, int fallback) {
    auto& v = Values();
    auto it = v.find(key);
    return it == v.end() ? fallback : it->second;
}
bool Prefs::HasKey(const std::string& key) {
    return Values().count(key) != 0;
}
bool Prefs::SetInt(const std::string& key, int value) {
    Values()[key] = value;
    return Store();
}
bool Prefs::DeleteKey(const std::string& key) {
    Values().erase(key);
    // Store would otherwise write the key back from here.
    Engine::Current().state().prefs.others.erase(key);
    return Store();
}
void Prefs::Reload() {
    // The next Values() call resets the entries held as text and keepOff.
    Cached().reset();
}

}  // namespace platform
