#include "TestPictures.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace webtest {

namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::vector<std::uint8_t> Checked(std::vector<std::uint8_t> file, bool written) {
    if (!written || file.empty()) throw std::runtime_error("stb_image_write failed");
    return file;
}

}  // namespace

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
    PutBigEndian32(png, 29, Crc32(png.data() + 12, 17));
    return png;
}

std::vector<std::uint8_t> WithEmptyFirstDataChunk(const std::vector<std::uint8_t>& png) {
    for (std::size_t pos = 8; pos + 8 <= png.size();) {
        const std::uint32_t length = (std::uint32_t{png[pos]} << 24) | (std::uint32_t{png[pos + 1]} << 16) |
                                     (std::uint32_t{png[pos + 2]} << 8) | png[pos + 3];
        if (std::equal(png.begin() + pos + 4, png.begin() + pos + 8, "IDAT")) {
            std::vector<std::uint8_t> chunk{0, 0, 0, 0, 'I', 'D', 'A', 'T', 0, 0, 0, 0};
            PutBigEndian32(chunk, 8, Crc32(chunk.data() + 4, 4));
            std::vector<std::uint8_t> out(png.begin(), png.begin() + pos);
            out.insert(out.end(), chunk.begin(), chunk.end());
            out.insert(out.end(), png.begin() + pos, png.end());
            return out;
        }
        pos += 12 + length;
    }
    throw std::runtime_error("no image data chunk");
}

}  // namespace webtest
