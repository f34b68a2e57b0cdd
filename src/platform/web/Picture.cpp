#include "platform/web/Picture.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// The only translation unit that compiles stb_image. Static, so another copy elsewhere in the
// process (a windowed renderer, a system library) cannot clash with ours.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
// PNG only: this stb_image release's JPEG decoder is not safe on hostile files, and every
// picture we download (icon ads) is a PNG.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS (1 << 16)
// Zeroed memory, so a decoder that reads state it never set reads zeros, not garbage.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(p, size) std::realloc(p, size)
#define STBI_FREE(p) std::free(p)
// Its asserts check the decoder's own bookkeeping, which a hostile file can upset: an error
// text is what we want then, never an abort.
#define STBI_ASSERT(x) ((void)0)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

std::string Reason() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unknown reason";
}

// stb copies a PNG's first image-data chunk into a buffer it has not allocated yet when that
// chunk is empty (a zero-size copy to a null pointer, undefined behaviour). Encoders never write
// one; such a file is refused.
bool PngStartsWithEmptyData(const std::vector<std::uint8_t>& b) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(kSignature, kSignature + 8, b.begin())) return false;
    std::size_t pos = 8;
    while (pos + 8 <= b.size()) {
        const std::uint32_t length = (std::uint32_t{b[pos]} << 24) | (std::uint32_t{b[pos + 1]} << 16) |
                                     (std::uint32_t{b[pos + 2]} << 8) | std::uint32_t{b[pos + 3]};
        const bool idat = b[pos + 4] == 'I' && b[pos + 5] == 'D' && b[pos + 6] == 'A' && b[pos + 7] == 'T';
        if (idat) return length == 0;
        pos += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

}  // namespace

PictureResult DecodePicture(const std::vector<std::uint8_t>& bytes, std::size_t maxPixels) {
    PictureResult result;
    if (bytes.empty()) {
        result.error = "no picture data";
        return result;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        result.error = "picture data of " + std::to_string(bytes.size()) + " bytes is too large";
        return result;
    }
    const int length = static_cast<int>(bytes.size());
    if (PngStartsWithEmptyData(bytes)) {
        result.error = "could not decode the picture (empty PNG image data)";
        return result;
    }

    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        result.error = "not a PNG picture (" + Reason() + ")";
        return result;
    }
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (width <= 0 || height <= 0 || pixels > maxPixels) {
        result.error = "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                       " pixels is over the limit of " + std::to_string(maxPixels) + " pixels";
        return result;
    }

    int w = 0, h = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!data) {
        result.error = "could not decode the picture (" + Reason() + ")";
        return result;
    }
    if (w != width || h != height) {
        stbi_image_free(data);
        result.error = "the picture decoded to a different size than its header says";
        return result;
    }
    result.texture.width = w;
    result.texture.height = h;
    result.texture.rgba.assign(data, data + static_cast<std::size_t>(pixels) * 4u);
    stbi_image_free(data);
    return result;
}

}  // namespace engine
