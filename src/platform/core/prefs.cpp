#include "platform/core/prefs.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/serialization/json_file.h"

namespace platform {

namespace {
std::optional<std::map<std::string, int>>& Cached() {
    return Engine::Current().state().prefs.values;
}

std::filesystem::path PrefsPath() {
    return App::PersistentDataPath() / "prefs.json";
}

std::map<std::string, int>& Values() {
    auto& cached = Cached();
    if (cached)
        return *cached;
    cached.emplace();
    if (!std::filesystem::exists(PrefsPath()))
        return *cached;
    std::string error;
    auto json = ReadJsonFile(PrefsPath(), error);
    if (!json || !json->is_object()) {
        Log::Warning("Prefs: ignoring unreadable " + PrefsPath().string() + " " + error);
        return *cached;
    }
    // Only whole numbers that fit: a larger one would wrap into another value.
    auto fits = [](const nlohmann::json& v) {
        if (v.is_number_unsigned())
            return v.get<uint64_t>() <= uint64_t{INT32_MAX};
        return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
               v.get<int64_t>() <= INT32_MAX;
    };
    for (auto& [k, v] : json->items())
        if (fits(v))
            (*cached)[k] = v.get<int>();
    return *cached;
}

void Store() {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : Values())
        j[k] = v;
    auto path = PrefsPath();
    auto tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump();
        if (!out) {
            Log::Error("Prefs: cannot write " + tmp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec)
        Log::Error("Prefs: cannot replace " + path.string() + ": " + ec.message());
    else
        App::PersistentDataWritten();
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
void Prefs::SetInt(const std::string& key, int value) {
    Values()[key] = value;
    Store();
}
void Prefs::DeleteKey(const std::string& key) {
    Values().erase(key);
    Store();
}
void Prefs::Reload() {
    Cached().reset();
}

}  // namespace platform
