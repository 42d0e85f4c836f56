// A texture in memory: width × height RGBA pixels, 8 bits per channel, rows top to bottom.
// Saved and loaded as PNG through png_codec.h.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct Texture2D {
    int width = 0;
    int height = 0;
    /// width × height × 4 bytes (R, G, B, A), first row first.
    std::vector<uint8_t> pixels;

    Texture2D() = default;
    /// A texture of that size with every pixel transparent black.
    Texture2D(int w, int h)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    bool operator==(const Texture2D&) const = default;
};

}  // namespace platform
