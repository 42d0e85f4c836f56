#include "platform/assets/asset_json.h"

#include "platform/core/app.h"
#include "platform/core/printable.h"
#include "platform/serialization/json_file.h"

namespace platform {

std::optional<nlohmann::json> ReadAssetJson(const std::string& relativePath, std::string& error) {
    // Files name assets below the assets folder, never anything outside it.
    const std::filesystem::path relative(relativePath);
    bool outside = relativePath.empty() || relative.is_absolute();
    for (const auto& part : relative)
        outside = outside || part == "..";
    if (outside) {
        error = Quoted(relativePath) + ": not a path inside the assets folder";
        return std::nullopt;
    }
    auto text = ReadTextFile(App::AssetsPath() / relative, relativePath, error);
    if (!text)
        return std::nullopt;
    return ParseJsonText(*text, Printable(relativePath, 200), error);
}

}  // namespace platform
