#include "platform/serialization/json_file.h"

#include <fstream>
#include <sstream>

namespace platform {

bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& name,
                                            std::string& error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = name + ": not valid JSON (byte " + std::to_string(e.byte) + ")";
    } catch (const std::exception& e) {
        error = name + ": not valid JSON";
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text)) {
        error = path.string() + ": file not found";
        return std::nullopt;
    }
    return ParseJsonText(text, path.string(), error);
}

}  // namespace platform
