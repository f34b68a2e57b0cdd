/*
 * Walks a PNG file's chunk headers without decompressing anything, to find out cheaply whether the
 * file is worth giving to a decoder. OutlinePng checks the signature and the IHDR chunk, then
 * steps from chunk to chunk by their lengths, adding up the image data until IEND.
 * LeastImageDataBytes turns the outlined size and format into a lower bound to hold that sum
 * against.
 */
#include "platform/web/PngOutline.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kLongestChunk = 0x7FFFFFFFu;

std::uint32_t BigEndian32(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

bool IsType(const std::uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// Chunk types are four ASCII letters; anything else is shown as hex.
std::string TypeName(const std::uint8_t* type) {
    const bool letters = std::all_of(
        type, type + 4, [](std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    // The bytes come from the file, so they are put into an error text as they are only when all
    // four are letters.
    if (letters) return "\"" + std::string(type, type + 4) + "\"";
    static const char kHex[] = "0123456789abcdef";
    std::string hex = "0x";
    // Two digits a byte, the high half first: a byte of 10 becomes "0a".
    for (int i = 0; i < 4; ++i) hex += {kHex[type[i] >> 4], kHex[type[i] & 15]};
    return hex;
}

PngOutline Refused(std::string error) {
    PngOutline png;
    png.error = std::move(error);
    return png;
}

}  // namespace

PngOutline OutlinePng(const std::vector<std::uint8_t>& bytes, std::size_t maxKeptChunkBytes) {
    if (bytes.size() < sizeof(kSignature) || !std::equal(kSignature, kSignature + 8, bytes.begin()))
        return Refused("not a PNG picture (no PNG signature)");
    const std::uint8_t* file = bytes.data();
    const std::size_t size = bytes.size();
    // The signature, 12 bytes of length, type and checksum, and 13 of data make 33 bytes, so the
    // fixed offsets read below, up to 25, lie inside the file.
    if (size < 8 + 12 + 13 || BigEndian32(file + 8) != 13 || !IsType(file + 12, "IHDR"))
        return Refused("not a PNG picture (no 13-byte IHDR chunk after the signature)");

    PngOutline png;
    png.width = BigEndian32(file + 16);
    png.height = BigEndian32(file + 20);
    png.bitDepth = file[24];
    png.colourType = file[25];
    bool imageData = false;
    // Starts at the IHDR chunk again, so that it passes the same length check as the others.
    for (std::size_t at = 8;;) {
        // The length check below keeps at from passing size, so the end is met exactly and size -
        // at cannot wrap.
        if (at == size) return Refused("PNG picture ends before its IEND chunk");
        if (size - at < 8)
            return Refused("PNG picture is cut off in the chunk at byte " + std::to_string(at));
        const std::uint32_t length = BigEndian32(file + at);
        const std::uint8_t* type = file + at + 4;
        const std::size_t after = size - at - 8;  // room for the data and the checksum
        // after < 4 is tested before after - 4 is formed, which would otherwise wrap. With 20
        // bytes after the header, the data may take 16 and the checksum the other 4.
        if (length > kLongestChunk || after < 4 || length > after - 4) {
            return Refused("PNG chunk " + TypeName(type) + " at byte " + std::to_string(at) + " claims " +
                           std::to_string(length) + " bytes, but only " + std::to_string(after) +
                           " follow its header");
        }
        if (IsType(type, "IDAT")) {
            // Set by an empty IDAT chunk too; whether there is enough data is a separate question,
            // left to the caller.
            imageData = true;
            png.imageDataBytes += length;
        } else if (length > maxKeptChunkBytes) {
            return Refused("PNG chunk " + TypeName(type) + " at byte " + std::to_string(at) + " is " +
                           std::to_string(length) + " bytes long, over the limit of " +
                           std::to_string(maxKeptChunkBytes) + " bytes");
        }
        // Bytes after the IEND chunk are not looked at.
        if (IsType(type, "IEND")) break;
        at += 12 + std::size_t{length};  // length, type, data, checksum
    }
    if (!imageData) return Refused("PNG picture has no image data (IDAT chunk)");
    return png;
}

std::uint64_t LeastImageDataBytes(const PngOutline& png) {
    const std::uint8_t depth = png.bitDepth;
    const bool anyDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    const bool wholeBytes = depth == 8 || depth == 16;
    // Stays 0 for a combination PNG does not allow, which makes the bound 0 and leaves the refusal
    // to the decoder.
    int channels = 0;
    switch (png.colourType) {
        case 0:
            channels = anyDepth ? 1 : 0;
            break;  // grey
        case 2:
            channels = wholeBytes ? 3 : 0;
            break;  // RGB
        case 3:
            channels = anyDepth && depth != 16 ? 1 : 0;
            break;  // palette index
        case 4:
            channels = wholeBytes ? 2 : 0;
            break;  // grey and alpha
        case 6:
            channels = wholeBytes ? 4 : 0;
            break;  // RGBA
        default:
            break;
    }
    if (channels == 0) return 0;
    const std::uint64_t bitsPerPixel = static_cast<std::uint64_t>(channels) * depth;
    const std::uint64_t pixels = std::uint64_t{png.width} * png.height;
    // Two 32-bit sides fit in 64 bits, but their product times up to 64 bits a pixel may not.
    if (pixels > std::numeric_limits<std::uint64_t>::max() / bitsPerPixel)
        return pixels / 8 / 1032 * bitsPerPixel;  // divided first, still a lower bound
    // Rounds down at each division, and leaves out the filter byte each row carries, so the bound
    // is never too high. For 1000 x 1000 in 8-bit RGBA, 32000000 bits are 4000000 bytes, which
    // need at least 3875 compressed.
    return pixels * bitsPerPixel / 8 / 1032;
}

}  // namespace engine
