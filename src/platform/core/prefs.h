// The persistent key-value store of integers, kept as a small JSON file in the persistent data
// directory ("prefs.json"). Reads are cached; every write goes to disk at once, durably (a
// temporary file flushed and renamed over the old one). A file that does not read is kept
// aside as "prefs.damaged-N.json" with a warning, never overwritten.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

class Prefs {
  public:
    static int GetInt(const std::string& key, int fallback = 0);
    static bool HasKey(const std::string& key);
    /// False when the store could not be written (logged); the value holds for this run.
    static bool SetInt(const std::string& key, int value);
    static bool DeleteKey(const std::string& key);
    /// Forgets the cached values so the next read goes to the file (data directory changed).
    static void Reload();
};

namespace detail {
/// One engine's cached copy of the file, read on first use.
struct PrefsState {
    std::optional<std::map<std::string, int>> values;
    /// Entries of the file that are not whole numbers of the store, as JSON text: written back
    /// as they were, so another writer's keys are never lost.
    std::map<std::string, std::string> others;
    /// Set when the file could not be read nor kept aside: writing would overwrite it.
    bool keepOff = false;
};
}  // namespace detail

}  // namespace platform
