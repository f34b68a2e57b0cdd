#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: rows top to bottom, four bytes (R, G, B, A) per pixel.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Either a texture or, when `error` is not empty, why there is none.
struct PictureResult {
    Texture texture;
    std::string error;
    bool ok() const { return error.empty(); }
};

// The largest picture decoded by default: an icon ad never needs more.
inline constexpr std::size_t kDefaultMaxPicturePixels = 2048u * 2048u;

// Decodes a PNG or JPEG file held in memory. The size in the header is checked against
// maxPixels before any pixel is decoded, so a hostile header cannot make us allocate.
// Anything else (other formats, truncated or garbage bytes) is an error text.
PictureResult DecodePicture(const std::vector<std::uint8_t>& bytes, std::size_t maxPixels);

}  // namespace engine
