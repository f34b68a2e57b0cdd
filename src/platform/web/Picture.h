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
    std::size_t peakBytes = 0;  // the most memory the decode held at once, the pixels included
    bool ok() const { return error.empty(); }
};

// The largest picture decoded by default: an icon ad never needs more.
inline constexpr std::size_t kDefaultMaxPicturePixels = 2048u * 2048u;

// What a picture may cost. Pictures come from outside (icon ads from the publisher's server), so
// every limit is checked before the memory it guards is taken.
struct PictureLimits {
    std::size_t maxPixels = kDefaultMaxPicturePixels;
    std::uint32_t maxSide = 1u << 16;  // the width and the height, each
    // Chunks other than image data (text, colour profile, ...) are held by the decoder: each may
    // be this long, and all it keeps together four times this.
    std::size_t maxKeptChunkBytes = 256u * 1024u;
};

// Decodes a PNG file held in memory, of any colour type and bit depth PNG allows, to RGBA8 (a
// transparency chunk becomes alpha). Before any pixel is decoded the header's size is checked
// against the limits, each chunk's length against the bytes that follow it, and the image data
// against the least that could hold that many pixels. The decoder's own memory comes from a heap
// capped at the pixels' size plus a small working allowance, so no file, however crafted, makes
// the decode take more. Anything else (other formats, truncated or damaged files, bad checksums)
// is an error text.
PictureResult DecodePicture(const std::vector<std::uint8_t>& bytes, const PictureLimits& limits);
PictureResult DecodePicture(const std::vector<std::uint8_t>& bytes, std::size_t maxPixels);

// The working memory the decoder may take for a picture `width` pixels wide, besides its pixels.
std::size_t PictureDecoderAllowance(std::uint32_t width, const PictureLimits& limits);

}  // namespace engine
