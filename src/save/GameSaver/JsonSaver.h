// The save package's file layer: writes a reflected object as compact JSON text to
// <directory>/<fileName>.json and reads it back, passing the text through the character
// cipher when a key is set. It knows nothing of settings or profiles; the save manager sets
// the directory, the name and the key before every call.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/serialization/json_read.h"
#include "platform/serialization/json_write.h"
#include "save/GameSaver/SaveErrors.h"
#include "save/GameSaver/SaveRead.h"

namespace Orvane::GameSaver {

class JsonSaver {
  public:
    /// The key in force: 0 writes and reads plain text, any other value enciphers and
    /// deciphers with its low 16 bits. Whatever the last caller set.
    static int EncryptionKey();
    static void SetEncryptionKey(int key);

    /// Writes `objectToSave` (null: the empty text) to `directory`/`fileName`.json, creating
    /// the directory (with its parents) when missing and replacing the file atomically.
    /// File-system failures throw std::filesystem::filesystem_error; the old file is then
    /// intact.
    template <class T>
    static void SaveToJson(const T* objectToSave, const std::string& directory,
                           const std::string& fileName) {
        CheckOrCreateDirectory(directory);
        WriteText(objectToSave ? platform::WriteJsonText(*objectToSave) : std::string(), directory,
                  fileName);
    }
    template <class T>
    static void SaveToJson(const std::shared_ptr<T>& objectToSave, const std::string& directory,
                           const std::string& fileName) {
        SaveToJson(objectToSave.get(), directory, fileName);
    }

    /// A new T read from `directory`/`fileName`.json, or null when there is no such file or
    /// it is empty. A file that does not read as a T (records are read by field name only)
    /// throws SaveFileError and stays as it is.
    /// The directory is never created here.
    template <class T>
    static std::shared_ptr<T> LoadJson(const std::string& directory, const std::string& fileName) {
        std::string path;
        std::string text;
        if (!ReadText(directory, fileName, path, text) || text.empty())
            return nullptr;
        auto object = std::make_shared<T>();
        platform::JsonReader reader(path);
        if (!Read(reader, path, text, *object))
            throw SaveFileError(path, reader.error().substr(path.size() + 2));
        return object;
    }

    /// Creates `directory` with any missing parents when it does not exist.
    static void CheckOrCreateDirectory(const std::string& directory);

    /// `directory`/`fileName`.json.
    static std::string FilePath(const std::string& directory, const std::string& fileName);

  private:
    static void WriteText(const std::string& json, const std::string& directory,
                          const std::string& fileName);
    /// False when no file exists; else the deciphered text in `text`.
    static bool ReadText(const std::string& directory, const std::string& fileName,
                         std::string& path, std::string& text);
    /// Reads `text` into `object` (false with the error in `reader`); not valid JSON throws
    /// SaveFileError.
    template <class T>
    static bool Read(platform::JsonReader& reader, const std::string& path, const std::string& text,
                     T& object) {
        try {
            return ReadSaveText(reader, text, object);
        } catch (const nlohmann::json::exception& e) {
            throw InvalidJson(path, e);
        }
    }
    static SaveFileError InvalidJson(const std::string& path, const nlohmann::json::exception& e);
};

}  // namespace Orvane::GameSaver
