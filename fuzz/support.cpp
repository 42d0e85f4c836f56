/*
 * Gives a fuzzing process its own scratch tree, and the checks that turn a broken rule into an
 * abort. The first request for either folder builds the tree and sets the environment variables,
 * so a target that needs them asks before it creates an engine; later requests return the same
 * paths.
 */
#include "support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "game/GameTypes.h"
#include "platform/platform.h"

namespace fuzz {

namespace {
struct Folders {
    std::filesystem::path root, assets, data;
    Folders() {
        // In memory where the machine has it: saves are flushed to disk on every write.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        // The process id keeps fuzzers running side by side out of each other's folders.
        root = base / ("nutrun-fuzz-" + std::to_string(::getpid()));
        assets = root / "assets";
        data = root / "xdg" / "nutrun";
        std::filesystem::remove_all(root);
        // Also makes the root, which must exist before the copy can create the assets folder in
        // it.
        std::filesystem::create_directories(data);
        std::filesystem::copy(NUTRUN_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
        // Every engine a target makes (the program makes its own) starts on these folders.
        ::setenv("NUTRUN_ASSETS", assets.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
        platform::RegisterPlatformTypes();
        RegisterGameTypes();
        std::atexit([] { std::filesystem::remove_all(Get().root); });
    }
    static Folders& Get() {
        static Folders folders;
        return folders;
    }
};
}  // namespace

const std::filesystem::path& PrivateAssets() {
    return Folders::Get().assets;
}
const std::filesystem::path& PrivateData() {
    return Folders::Get().data;
}

void WriteAsset(const std::string& relative, std::string_view bytes) {
    const auto path = PrivateAssets() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Finding(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckMessage(const std::string& message) {
    bool bad = message.empty() || message.size() > 2000;
    // Unsigned, so UTF-8 bytes from 0x80 up pass; as negative signed values they would count as
    // below 0x20. A newline (0x0A) or tab (0x09) fails, which holds the message to one line.
    for (unsigned char c : message)
        bad = bad || c < 0x20 || c == 0x7F;
    if (bad) {
        std::fprintf(stderr, "bad message (%zu bytes): %.300s\n", message.size(), message.c_str());
        std::abort();
    }
}

}  // namespace fuzz

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    return 0;
}
