/*
 * Reads text and JSON files of limited size, and reports failure through an empty result with an
 * error text that names the file. Both JSON readers take the text from ReadNamed and hand it to
 * ParseJsonText, which turns parser exceptions into that error text. ReadAssetJson first refuses a
 * path that is empty, absolute or contains a parent step.
 */
#include "platform/assets/json_file.h"

#include "platform/core/app.h"
#include "platform/core/printable.h"
#include "platform/serialization/bounded_read.h"

namespace platform {

namespace {
/// The text of the file, or nothing with `error` naming `name` and why.
std::optional<std::string> ReadNamed(const std::filesystem::path& path, const std::string& name,
                                     std::string& error) {
    std::string text;
    if (auto read = ReadBoundedFile(path, kAssetFileLimit, text); !read) {
        error = Printable(name, 200) + ": " + read.message;
        return std::nullopt;
    }
    return text;
}
}  // namespace

bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    return static_cast<bool>(ReadBoundedFile(path, kAssetFileLimit, out));
}

// `name` goes into the error as given, so both readers below shorten it with Printable first.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& name,
                                            std::string& error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = name + ": not valid JSON (byte " + std::to_string(e.byte) + ")";
    } catch (const std::exception& e) {
        // Reached for a failure other than a syntax error, which has no byte position to report.
        error = name + ": not valid JSON";
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, std::string& error) {
    auto text = ReadNamed(path, path.string(), error);
    if (!text)
        return std::nullopt;
    return ParseJsonText(*text, Printable(path.string(), 200), error);
}

}  // namespace platform

namespace platform {

std::optional<nlohmann::json> ReadAssetJson(const std::string& relativePath, std::string& error) {
    // Files name assets below the assets folder, never anything outside it.
    const std::filesystem::path relative(relativePath);
    bool outside = relativePath.empty() || relative.is_absolute();
    // Compared part by part: "data/a..b.json" passes, while "data/../x.json" is refused even
    // though it would stay below the folder.
    for (const auto& part : relative)
        outside = outside || part == "..";
    if (outside) {
        error = Quoted(relativePath) + ": not a path inside the assets folder";
        return std::nullopt;
    }
    auto text = ReadNamed(App::AssetsPath() / relative, relativePath, error);
    if (!text)
        return std::nullopt;
    return ParseJsonText(*text, Printable(relativePath, 200), error);
}

}  // namespace platform
