/*
 * Moves save text between memory and disk: WriteText encodes it with the engine's current key and
 * replaces the file, ReadText reads the file and decodes it with that key. The header's templates
 * convert objects to and from this text. Every call in an engine shares the key, so it has to be
 * set before each access and match the one used for writing.
 */
#include "save/GameSaver/JsonSaver.h"

#include <filesystem>

#include "platform/core/engine.h"
#include "save/GameSaver/SaveFiles.h"
#include "save/GameSaver/SavePaths.h"
#include "save/GameSaver/SaveText.h"

namespace Orvane::GameSaver {

namespace {
// The key of the file accesses in progress, per engine: a run beside another keeps its own.
struct CipherKey {
    int key = 0;
};
int& Key() {
    return platform::Engine::Current().State<CipherKey>().key;
}
}  // namespace

int JsonSaver::EncryptionKey() {
    return Key();
}
void JsonSaver::SetEncryptionKey(int key) {
    Key() = key;
}

void JsonSaver::CheckOrCreateDirectory(const std::string& directory) {
    if (!std::filesystem::exists(directory))
        std::filesystem::create_directories(directory);
}

std::string JsonSaver::FilePath(const std::string& directory, const std::string& fileName) {
    return JoinPath(directory, fileName) + ".json";
}

void JsonSaver::WriteText(const std::string& json, const std::string& directory,
                          const std::string& fileName) {
    const std::string path = FilePath(directory, fileName);
    files::WriteAllDurably(path, text::EncodeFileText(json, EncryptionKey()));
}

// Sets `path` before reading, so LoadJson can name the file in its own errors. A file that cannot
// be decoded throws instead of returning false, which keeps it from being taken for a missing save
// and overwritten with a new one.
bool JsonSaver::ReadText(const std::string& directory, const std::string& fileName,
                         std::string& path, std::string& text) {
    path = FilePath(directory, fileName);
    std::optional<std::string> bytes = files::ReadAll(path);
    if (!bytes)
        return false;
    std::string error;
    if (!text::DecodeFileText(*bytes, EncryptionKey(), text, error))
        throw SaveFileError(path, error);
    return true;
}

SaveFileError JsonSaver::InvalidJson(const std::string& path, const nlohmann::json::exception& e) {
    if (const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&e))
        return SaveFileError(path, "not valid JSON (byte " + std::to_string(syntax->byte) + ")");
    // Numbers too large for any type land here, not among the syntax errors.
    return SaveFileError(path, std::string("not valid JSON: ") + e.what());
}

}  // namespace Orvane::GameSaver
