// The persistent key-value store of integers, kept as a small JSON file in the persistent data
// directory ("prefs.json"). Reads are cached; every write goes to disk at once.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

class Prefs {
  public:
    static int GetInt(const std::string& key, int fallback = 0);
    static bool HasKey(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    /// Forgets the cached values so the next read goes to the file (data directory changed).
    static void Reload();
};

namespace detail {
/// One engine's cached copy of the file, read on first use.
struct PrefsState {
    std::optional<std::map<std::string, int>> values;
};
}  // namespace detail

}  // namespace platform
