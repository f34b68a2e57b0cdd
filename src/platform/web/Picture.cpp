/*
 * Turns PNG bytes into RGBA8 pixels, with the cheap checks first: the chunk outline, the size
 * limits, then whether there is enough compressed data for that many pixels. Only then does
 * libspng start, drawing its memory from a CappedHeap that also counts the pixel buffer. A refusal
 * comes back as an error text with an empty texture, along with the peak memory once the heap
 * exists.
 */
#include "platform/web/Picture.h"

#include <spng.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/web/CappedHeap.h"
#include "platform/web/PngOutline.h"

namespace engine {
namespace {

// The decoder's context and its zlib stream with a 32 KiB window take about 45 KiB.
constexpr std::size_t kDecoderBaseBytes = 128u * 1024u;
// Rows the decoder keeps at once (the current and previous scanline, and one to deinterlace),
// with room to spare; a scanline of 16-bit RGBA takes eight bytes a pixel.
constexpr std::size_t kRowsKept = 4;
constexpr std::size_t kWidestPixelBytes = 8;
// The kept-chunk cache, and one more chunk on its way in.
constexpr std::size_t kKeptChunks = 4;

// Lets the unique_ptr free the context on the early returns as well.
struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

std::string Size(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

PictureResult Refused(std::string error, std::size_t peakBytes = 0) {
    PictureResult result;
    result.error = std::move(error);
    result.peakBytes = peakBytes;
    return result;
}

// Gives an empty string when the size is acceptable, else the reason it is not.
std::string OverTheLimit(const PngOutline& png, const PictureLimits& limits) {
    // Widened before multiplying: 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits.
    const std::uint64_t pixels = std::uint64_t{png.width} * png.height;
    const std::string size = "picture of " + Size(png.width, png.height) + " pixels";
    if (png.width == 0 || png.height == 0) return size + " has no pixels";
    if (pixels > limits.maxPixels)
        return size + " is over the limit of " + std::to_string(limits.maxPixels) + " pixels";
    if (png.width > limits.maxSide || png.height > limits.maxSide)
        return size + " is over the limit of " + std::to_string(limits.maxSide) + " pixels a side";
    return {};
}

}  // namespace

std::size_t PictureDecoderAllowance(std::uint32_t width, const PictureLimits& limits) {
    // Sized for the widest pixel format, so the allowance does not depend on the file's own. With
    // default limits a width of 1000 gives rows of 8016 bytes and a total of 131072 + 4 * 8016 + 5
    // * 262144 = 1473856 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kWidestPixelBytes + 16;
    return kDecoderBaseBytes + kRowsKept * rowBytes + (kKeptChunks + 1) * limits.maxKeptChunkBytes;
}

PictureResult DecodePicture(const std::vector<std::uint8_t>& bytes, std::size_t maxPixels) {
    // The side and kept-chunk limits stay at their defaults.
    PictureLimits limits;
    limits.maxPixels = maxPixels;
    return DecodePicture(bytes, limits);
}

PictureResult DecodePicture(const std::vector<std::uint8_t>& bytes, const PictureLimits& limits) {
    if (bytes.empty()) return Refused("no picture data");
    const PngOutline png = OutlinePng(bytes, limits.maxKeptChunkBytes);
    if (!png.error.empty()) return Refused(png.error);
    if (std::string over = OverTheLimit(png, limits); !over.empty()) return Refused(over);
    if (png.imageDataBytes < LeastImageDataBytes(png)) {
        return Refused("PNG image data of " + std::to_string(png.imageDataBytes) +
                       " bytes is too little for a " + Size(png.width, png.height) + " picture");
    }

    // Four bytes a pixel for RGBA8: 1024 x 512 needs 2097152 bytes. The pixel limit has already
    // been applied to this product's first two factors.
    const std::size_t pixelBytes = static_cast<std::size_t>(png.width) * png.height * 4u;
    // Declared before ctx so that it is destroyed after it: freeing the context hands its blocks
    // back to this heap. From here on it is also the heap the static callbacks draw on.
    CappedHeap heap(pixelBytes + PictureDecoderAllowance(png.width, limits));
    spng_alloc alloc{&CappedHeap::Malloc, &CappedHeap::Realloc, &CappedHeap::Calloc, &CappedHeap::Free};
    std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new2(&alloc, 0));
    if (!ctx) return Refused("could not start the PNG decoder", heap.peakBytes());
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_set_image_limits(ctx.get(), limits.maxSide, limits.maxSide);
    // The total matches the kept chunks counted in the allowance; raising one without the other
    // would make the decoder run into the heap's cap.
    spng_set_chunk_limits(ctx.get(), limits.maxKeptChunkBytes, kKeptChunks * limits.maxKeptChunkBytes);

    // The decoder reads the header again and refuses value combinations PNG does not allow.
    spng_ihdr ihdr{};
    if (int error = spng_get_ihdr(ctx.get(), &ihdr))
        return Refused(std::string("not a PNG picture (") + spng_strerror(error) + ")", heap.peakBytes());
    std::size_t decodedBytes = 0;
    if (int error = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &decodedBytes))
        return Refused(std::string("could not decode the picture (") + spng_strerror(error) + ")",
                       heap.peakBytes());
    // The vector below allocates outside the callbacks, so its bytes are counted by hand. The
    // sizes must agree because the cap was worked out from pixelBytes.
    if (decodedBytes != pixelBytes || !heap.Reserve(decodedBytes))
        return Refused("the picture decodes to " + std::to_string(decodedBytes) + " bytes, not the " +
                           std::to_string(pixelBytes) + " its size needs",
                       heap.peakBytes());

    PictureResult result;
    result.texture.rgba.resize(decodedBytes);
    int error = spng_decode_image(ctx.get(), result.texture.rgba.data(), decodedBytes, SPNG_FMT_RGBA8,
                                  SPNG_DECODE_TRNS);
    // The rest of the file up to IEND: the last image-data chunk's checksum is checked only here.
    if (!error) error = spng_decode_chunks(ctx.get());
    // Frees the decoder's memory before the result is built. The error code is a plain number and
    // the heap's peak does not fall when blocks are freed, so both can still be used.
    ctx.reset();
    if (error)
        return Refused(std::string("could not decode the picture (") + spng_strerror(error) + ")",
                       heap.peakBytes());
    result.texture.width = static_cast<int>(png.width);
    result.texture.height = static_cast<int>(png.height);
    result.peakBytes = heap.peakBytes();
    return result;
}

}  // namespace engine
