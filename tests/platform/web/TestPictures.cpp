/*
 * Makes the picture files for the tests, in memory. Ordinary files come from stb_image_write,
 * which hands its output to Append, while crafted PNGs are put together chunk by chunk in BuildPng
 * from PngChunk and Deflated. The With... functions return altered copies of a finished PNG,
 * finding their place by stepping over chunks of 12 bytes plus data from offset 8. Failures are
 * thrown as runtime_error, so a broken fixture is not mistaken for a decoder result.
 */
#include "TestPictures.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/services/FileRead.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace webtest {

namespace {

// The callback for stb_image_write, with the target vector as context. It appends because a writer
// may deliver one file in several pieces, as the JPEG writer does.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the constant
        // is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Overwrites four existing bytes, highest first: 0x01020304 becomes 01 02 03 04. The vector must
// already reach at + 4.
void PutBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // Widening to 32 unsigned bits comes first, because a byte of 0x80 or more shifted by 24 as an
    // int would run into the sign bit.
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// Both signs of failure count: the writer's own result, and a reported success that produced no
// bytes.
std::vector<std::uint8_t> Checked(std::vector<std::uint8_t> file, bool written) {
    if (!written || file.empty()) throw std::runtime_error("stb_image_write failed");
    return file;
}

}  // namespace

// Pixel (2, 1) is 32, 16, 200, 253. The casts wrap, so R at x = 16 is 0 again.
std::vector<std::uint8_t> Gradient(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16),
                                     std::uint8_t{200}, static_cast<std::uint8_t>(255 - x)});
    return rgba;
}

std::vector<std::uint8_t> EncodePng(int width, int height, int channels,
                                    const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> file;
    // The last argument is the row stride: rows lie back to back, and pixels must hold width *
    // height * channels bytes.
    const bool written =
        stbi_write_png_to_func(&Append, &file, width, height, channels, pixels.data(), width * channels);
    return Checked(std::move(file), written);
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height, int channels,
                                     const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> file;
    const bool written = stbi_write_jpg_to_func(&Append, &file, width, height, channels, pixels.data(), 95);
    return Checked(std::move(file), written);
}

std::vector<std::uint8_t> EncodeBmp(int width, int height, int channels,
                                    const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> file;
    const bool written = stbi_write_bmp_to_func(&Append, &file, width, height, channels, pixels.data());
    return Checked(std::move(file), written);
}

std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                      std::uint32_t height) {
    // 8-byte signature, then IHDR: length (4), type (4), width (4), height (4), ..., CRC over type+data.
    if (png.size() < 33) throw std::runtime_error("not a PNG");
    PutBigEndian32(png, 16, width);
    PutBigEndian32(png, 20, height);
    // The checksum sits at 8 + 4 + 4 + 13 = 29 and covers 17 bytes, the type and the 13 header
    // bytes. It has to be computed after both sizes are written.
    PutBigEndian32(png, 29, Crc32(png.data() + 12, 17));
    return png;
}

std::vector<std::uint8_t> WithEmptyFirstDataChunk(const std::vector<std::uint8_t>& png) {
    for (std::size_t pos = 8; pos + 8 <= png.size();) {
        if (std::equal(png.begin() + pos + 4, png.begin() + pos + 8, "IDAT")) {
            const std::vector<std::uint8_t> chunk = PngChunk("IDAT", {});
            std::vector<std::uint8_t> out(png.begin(), png.begin() + pos);
            out.insert(out.end(), chunk.begin(), chunk.end());
            out.insert(out.end(), png.begin() + pos, png.end());
            return out;
        }
        // Length, type and checksum take 4 bytes each. From the header chunk at 8 with 13 data
        // bytes, the next chunk is at 33.
        pos += 12 + BigEndian32(png, pos);
    }
    throw std::runtime_error("no image data chunk");
}

std::vector<std::uint8_t> PngChunk(const char* type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> chunk(8);
    PutBigEndian32(chunk, 0, static_cast<std::uint32_t>(data.size()));
    std::memcpy(chunk.data() + 4, type, 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    chunk.resize(chunk.size() + 4);
    // The checksum covers the type and the data but not the length. The four bytes for it were
    // added just before, so it lands at the very end.
    PutBigEndian32(chunk, chunk.size() - 4, Crc32(chunk.data() + 4, data.size() + 4));
    return chunk;
}

std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& raw) {
    // size goes in as the room available and comes back as the bytes written. compressBound gives
    // enough room for the worst case, and the resize below trims the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> BuildPng(const PngHeader& header, const std::vector<std::uint8_t>& scanlines,
                                   const std::vector<std::vector<std::uint8_t>>& extra, int dataChunks) {
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Bytes 10 and 11, the compression and filter methods, stay 0, the only values PNG defines.
    std::vector<std::uint8_t> ihdr(13);
    PutBigEndian32(ihdr, 0, header.width);
    PutBigEndian32(ihdr, 4, header.height);
    ihdr[8] = header.bitDepth;
    ihdr[9] = header.colourType;
    ihdr[12] = header.interlace;
    const auto append = [&png](const std::vector<std::uint8_t>& chunk) {
        png.insert(png.end(), chunk.begin(), chunk.end());
    };
    append(PngChunk("IHDR", ihdr));
    // The extra chunks go before the image data, where a palette and its transparency have to
    // stand.
    for (const auto& chunk : extra) append(chunk);
    const std::vector<std::uint8_t> data = Deflated(scanlines);
    // Rounds up, so 20 bytes over 3 chunks are cut into 7, 7 and 6. dataChunks must be at least 1,
    // and very short data may fill fewer chunks than asked for.
    const std::size_t part = (data.size() + dataChunks - 1) / dataChunks;
    for (std::size_t at = 0; at < data.size(); at += part)
        append(PngChunk("IDAT", std::vector<std::uint8_t>(data.begin() + at,
                                                          data.begin() + std::min(data.size(), at + part))));
    append(PngChunk("IEND", {}));
    return png;
}

std::size_t FindChunk(const std::vector<std::uint8_t>& png, const char* type) {
    // Steps by the lengths the chunks claim, so those before the wanted one must be true.
    for (std::size_t pos = 8; pos + 8 <= png.size(); pos += 12 + BigEndian32(png, pos))
        if (std::memcmp(png.data() + pos + 4, type, 4) == 0) return pos;
    throw std::runtime_error(std::string("no chunk ") + type);
}

std::vector<std::uint8_t> WithChunkLength(std::vector<std::uint8_t> png, const char* type,
                                          std::uint32_t length) {
    // Only the length field changes. The data and checksum stay in place, so the claim no longer
    // matches the file.
    PutBigEndian32(png, FindChunk(png, type), length);
    return png;
}

std::vector<std::uint8_t> WithBadChecksum(std::vector<std::uint8_t> png, const char* type) {
    const std::size_t at = FindChunk(png, type);
    // Flips a bit in the first checksum byte, just past the 8 leading bytes and the data, so the
    // value is sure to differ.
    png[at + 8 + BigEndian32(png, at)] ^= 0x01;
    return png;
}

std::vector<std::uint8_t> WithChecksumsMended(std::vector<std::uint8_t> png) {
    for (std::size_t pos = 8; pos + 12 <= png.size();) {
        const std::size_t length = BigEndian32(png, pos);
        // The loop condition keeps this subtraction from going below zero. A chunk reaching past
        // the end stops the walk, because no later chunk can be located.
        if (length > png.size() - pos - 12) break;
        PutBigEndian32(png, pos + 8 + length, Crc32(png.data() + pos + 4, length + 4));
        pos += 12 + length;
    }
    return png;
}

std::vector<std::uint8_t> PictureFile(const std::string& name) {
    // Found next to this source file, so it does not depend on the folder a test is started in
    // beyond how __FILE__ is spelled.
    const auto path = std::filesystem::path(__FILE__).parent_path() / "pictures" / name;
    const engine::FileText file = engine::ReadRegularFile(path);
    if (!file.ok()) throw std::runtime_error(file.error);
    return std::vector<std::uint8_t>(file.text.begin(), file.text.end());
}

}  // namespace webtest
