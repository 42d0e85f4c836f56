#include "platform/assets/asset_json.h"

#include "platform/core/app.h"
#include "platform/serialization/json_file.h"

namespace platform {

std::optional<nlohmann::json> ReadAssetJson(const std::string& relativePath, std::string& error) {
    std::string text;
    if (!ReadTextFile(App::AssetsPath() / relativePath, text)) {
        error = relativePath + ": file not found";
        return std::nullopt;
    }
    return ParseJsonText(text, relativePath, error);
}

}  // namespace platform
