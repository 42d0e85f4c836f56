/*
 * Converts between RGBA textures and PNG data in memory through libpng's simplified API. Both
 * directions check sizes before the pixels are touched, report failure as false with an error
 * text, and free the libpng image on the paths where a libpng call failed.
 */
#include "platform/image/png_codec.h"

#include <png.h>

#include <cstring>

namespace platform {

namespace {
// Larger images are refused before allocating: no texture of the game comes near this.
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;
}  // namespace

bool EncodePng(const Texture2D& texture, std::vector<uint8_t>& out, std::string& error) {
    if (texture.width <= 0 || texture.height <= 0) {
        error = "cannot encode an empty texture";
        return false;
    }
    // Widened before multiplying, since 40000 x 40000 x 4 is 6.4 billion and would overflow 32
    // bits. libpng gets a bare pointer with no length, so the pixel count must match here or it
    // would read past the buffer.
    uint64_t expected = uint64_t(texture.width) * uint64_t(texture.height) * 4;
    if (texture.pixels.size() != expected) {
        error = "texture pixels do not match its size";
        return false;
    }
    png_image image;
    // libpng expects a zeroed struct with its version set before the first call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texture.width);
    image.height = static_cast<png_uint_32>(texture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, texture.pixels.data(), 0, nullptr)) {
        error = std::string("PNG encoding failed: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, texture.pixels.data(), 0,
                                   nullptr)) {
        error = std::string("PNG encoding failed: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The write call stores the number of bytes it really produced in size, so the buffer is
    // trimmed to that.
    out.resize(size);
    return true;
}

bool DecodePng(const uint8_t* data, size_t size, Texture2D& texture, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = std::string("not a valid PNG image: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // Only the header has been read so far, so an oversized image is refused before its pixels are
    // allocated. The limit is 2^26 pixels: 8192 x 8192 just passes, 8192 x 8193 does not.
    if (image.width == 0 || image.height == 0 ||
        uint64_t(image.width) * uint64_t(image.height) > kMaxPixels) {
        error = "PNG image of " + std::to_string(image.width) + " x " +
                std::to_string(image.height) + " pixels is too large";
        png_image_free(&image);
        return false;
    }
    // Set after the header read, which fills in the file's own format; overriding it makes libpng
    // convert to 8-bit RGBA. It must also precede PNG_IMAGE_SIZE, which depends on the format: 2 x
    // 2 pixels give 16 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = std::string("not a valid PNG image: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The texture is written only once decoding has succeeded, so a failure leaves the caller's
    // texture as it was. The casts fit, because neither side can exceed the 2^26 pixel limit.
    texture.width = static_cast<int>(image.width);
    texture.height = static_cast<int>(image.height);
    texture.pixels = std::move(pixels);
    return true;
}

}  // namespace platform
