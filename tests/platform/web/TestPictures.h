#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace webtest {

// RGBA pixels that tell their position (up to 16 wide and high): R = x * 16, G = y * 16, B = 200,
// A = 255 - x.
std::vector<std::uint8_t> Gradient(int width, int height);

// Real files written by stb_image_write, in memory. `channels` is 1..4.
std::vector<std::uint8_t> EncodePng(int width, int height, int channels,
                                    const std::vector<std::uint8_t>& pixels);
std::vector<std::uint8_t> EncodeJpeg(int width, int height, int channels,
                                     const std::vector<std::uint8_t>& pixels);
std::vector<std::uint8_t> EncodeBmp(int width, int height, int channels,
                                    const std::vector<std::uint8_t>& pixels);

// The same PNG claiming another size in its header (IHDR with its CRC); the pixel data stays.
std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                      std::uint32_t height);

// The same PNG with an empty image-data chunk before its first one (legal, if odd).
std::vector<std::uint8_t> WithEmptyFirstDataChunk(const std::vector<std::uint8_t>& png);

// Crafted files, for headers and chunks no encoder writes.
struct PngHeader {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t bitDepth = 8;
    std::uint8_t colourType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    std::uint8_t interlace = 0;   // 1: Adam7
};

// A chunk as it stands in a file: length, type, data and a right checksum.
std::vector<std::uint8_t> PngChunk(const char* type, const std::vector<std::uint8_t>& data);
// A zlib stream of the bytes.
std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& raw);
// A whole PNG: the header, the `extra` chunks (framed by PngChunk), then `scanlines` (the raw
// rows, each led by its filter byte) deflated and split over `dataChunks` IDAT chunks, then IEND.
std::vector<std::uint8_t> BuildPng(const PngHeader& header, const std::vector<std::uint8_t>& scanlines,
                                   const std::vector<std::vector<std::uint8_t>>& extra = {},
                                   int dataChunks = 1);

// Where the first chunk of the type starts (its length field); throws when there is none.
std::size_t FindChunk(const std::vector<std::uint8_t>& png, const char* type);
// The PNG with a chunk's length field, or one byte of its checksum, changed.
std::vector<std::uint8_t> WithChunkLength(std::vector<std::uint8_t> png, const char* type,
                                          std::uint32_t length);
std::vector<std::uint8_t> WithBadChecksum(std::vector<std::uint8_t> png, const char* type);
// Every chunk that lies wholly inside the file gets its right checksum again.
std::vector<std::uint8_t> WithChecksumsMended(std::vector<std::uint8_t> png);

// A file of tests/platform/web/pictures.
std::vector<std::uint8_t> PictureFile(const std::string& name);

}  // namespace webtest
