/*
 * Reads a text file under the asset size limit and parses it as JSON, turning a failed read or
 * parse into a message and an empty result. ReadJsonFile chains the two steps and stops at the
 * first that fails.
 */
#include "platform/serialization/json_file.h"

#include "platform/core/printable.h"
#include "platform/serialization/bounded_read.h"

namespace platform {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, const std::string& name,
                                        std::string& error) {
    std::string text;
    if (auto read = ReadBoundedFile(path, kAssetFileLimit, text); !read) {
        error = Printable(name, 200) + ": " + read.message;
        return std::nullopt;
    }
    return text;
}

bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    return static_cast<bool>(ReadBoundedFile(path, kAssetFileLimit, out));
}

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& name,
                                            std::string& error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Caught before std::exception, its base class, because only this type carries the byte
        // position.
        error = name + ": not valid JSON (byte " + std::to_string(e.byte) + ")";
    } catch (const std::exception& e) {
        error = name + ": not valid JSON";
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, std::string& error) {
    auto text = ReadTextFile(path, path.string(), error);
    if (!text)
        return std::nullopt;
    // ParseJsonText puts the name into its message as given, while ReadTextFile applies Printable
    // itself, so the path is prepared only here.
    return ParseJsonText(*text, Printable(path.string(), 200), error);
}

}  // namespace platform
