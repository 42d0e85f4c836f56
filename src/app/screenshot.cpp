/*
 * Encodes the whole PNG in memory before any output, so an image that fails to encode never
 * reaches the file write; both steps report through the same error string.
 */
#include "app/screenshot.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/image/png_codec.h"
#include "platform/serialization/output_file.h"

namespace app {

bool WriteScreenshot(const std::string& path, const platform::Texture2D& image,
                     std::string& error) {
    std::vector<uint8_t> png;
    if (!platform::EncodePng(image, png, error))
        return false;
    return platform::WriteOutputFile(
        path, "the screenshot",
        std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}

}  // namespace app
