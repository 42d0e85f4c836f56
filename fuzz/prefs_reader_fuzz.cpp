// The prefs store on arbitrary file bytes: a file that reads gives its whole numbers; one that
// does not is kept aside byte for byte with one warning line, and a write afterwards keeps every
// entry it read and reads back as written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/serialization/json_file.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const fs::path dir = fuzz::PrivateData() / "prefs";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::FILE* f = std::fopen((dir / "prefs.json").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    int before = 0;
    {
        platform::Engine engine;
        platform::App::SetPersistentDataPath(dir);
        const bool had = platform::Prefs::HasKey("Level");
        before = platform::Prefs::GetInt("Level", -7);
        if (!had && before != -7)
            fuzz::Finding("a key that is not there has a value");
        std::string kept;
        const bool keptAside = platform::ReadTextFile(dir / "prefs.damaged-1.json", kept);
        if (keptAside && kept != bytes)
            fuzz::Finding("the damaged store was not kept byte for byte");
        if (keptAside != (platform::Log::Count(platform::LogLevel::Warning) == 1))
            fuzz::Finding("a store kept aside without one warning, or a warning without it");
        for (const platform::LogEntry& e : platform::Log::Entries())
            fuzz::CheckMessage(e.message);
        if (!platform::Prefs::SetInt("Fuzz", 1))
            fuzz::Finding("a write to a private folder failed");
    }
    platform::Engine engine;
    platform::App::SetPersistentDataPath(dir);
    if (platform::Prefs::GetInt("Fuzz", 0) != 1 || platform::Prefs::GetInt("Level", -7) != before)
        fuzz::Finding("the store does not read back as written");
    return 0;
}
