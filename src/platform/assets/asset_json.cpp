/*
 * Turns a path below the assets folder into bytes or parsed JSON. The path is checked on its text
 * alone before the disk is touched, then the read is bounded by size, and the JSON reader builds
 * on both. A failure at any step returns nothing and leaves the reason in `error`.
 */
#include "platform/assets/asset_json.h"

#include "platform/core/app.h"
#include "platform/core/printable.h"
#include "platform/serialization/bounded_read.h"
#include "platform/serialization/json_file.h"

namespace platform {

std::optional<std::string> ReadAssetFile(const std::string& relativePath, size_t maxBytes,
                                         std::string& error) {
    // Files name assets below the assets folder, never anything outside it.
    const std::filesystem::path relative(relativePath);
    // An absolute right-hand side of `/` would replace the assets folder instead of extending it.
    bool outside = relativePath.empty() || relative.is_absolute();
    // Refuses ".." anywhere, so "a/../b.json" fails although it would end inside.
    for (const auto& part : relative)
        outside = outside || part == "..";
    if (outside) {
        error = Quoted(relativePath) + ": not a path inside the assets folder";
        return std::nullopt;
    }
    std::string bytes;
    if (auto read = ReadBoundedFile(App::AssetsPath() / relative, maxBytes, bytes); !read) {
        error = Printable(relativePath, 200) + ": " + read.message;
        return std::nullopt;
    }
    return bytes;
}

std::optional<nlohmann::json> ReadAssetJson(const std::string& relativePath, std::string& error) {
    auto text = ReadAssetFile(relativePath, kAssetFileLimit, error);
    if (!text)
        return std::nullopt;
    return ParseJsonText(*text, Printable(relativePath, 200), error);
}

}  // namespace platform
