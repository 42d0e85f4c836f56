// The save reader on arbitrary file bytes, under no key and under the default key: a file
// reads to a record, is empty, or raises the package's SaveFileError; any other exception or
// a crash is a finding. A record that reads writes back to a file that reads to itself, and
// the game's start-up read keeps a damaged file aside and starts afresh.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/app.h"
#include "platform/core/engine.h"
#include "platform/serialization/json_write.h"
#include "save/GameSaver.h"
#include "save/GameSaver/JsonSaver.h"
#include "save/GameSaver/SaveFiles.h"
#include "save/GameSaver/SaveText.h"
#include "support.h"

namespace {

using Orvane::GameSaver::JsonSaver;
using Orvane::GameSaver::SaveFileError;

void ReadUnderKey(const std::string& dir, std::string_view bytes, int key) {
    Orvane::GameSaver::files::WriteAllDurably(dir + "/S.json", bytes);
    JsonSaver::SetEncryptionKey(key);
    std::shared_ptr<SaveGame> record;
    try {
        record = JsonSaver::LoadJson<SaveGame>(dir, "S");
    } catch (const SaveFileError& e) {
        fuzz::CheckMessage(e.what());
        return;
    }
    if (!record)
        return;
    JsonSaver::SaveToJson(record, dir, "S");
    auto back = JsonSaver::LoadJson<SaveGame>(dir, "S");
    if (!back || !(*back == *record))
        fuzz::Finding("a record read from a file does not read back the same after writing it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = (fuzz::PrivateData() / "fuzz").string();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::Engine engine;  // the package's state, settings and key start afresh
    std::filesystem::create_directories(dir);
    for (int key : {0, Orvane::GameSaver::GameSaverSettings::kDefaultEncryptionKey})
        ReadUnderKey(dir, bytes, key);

    // The game's own start-up read, in a development run (plain text).
    platform::App::SetDevelopmentBuild(true);
    GameSaver::ResetStaticState();
    const std::filesystem::path save = GameSaver::Settings()->SavePath();
    std::filesystem::remove_all(save.parent_path());
    std::filesystem::create_directories(save.parent_path());
    Orvane::GameSaver::files::WriteAllDurably(save.string(), bytes);
    if (!GameSaver::Save())
        fuzz::Finding("the game's read of a save gave no record");
    GameSaver::ResetStaticState();
    return 0;
}
