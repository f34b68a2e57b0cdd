#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What a walk over the chunk headers of a PNG file finds, before anything in them is decoded.
struct PngOutline {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colourType = 0;
    std::size_t imageDataBytes = 0;  // the data of every IDAT chunk together
    std::string error;               // why the file is refused; empty when nothing was found wrong
};

// Refuses a file that does not start with the PNG signature and a 13-byte IHDR chunk, a chunk
// whose length reaches past the end of the file (or past PNG's own limit of 2^31 - 1), a chunk
// other than image data longer than maxKeptChunkBytes (the decoder keeps those in memory; image
// data it streams), a file without image data, and one that ends before its IEND chunk.
// Header values and checksums are left to the decoder.
PngOutline OutlinePng(const std::vector<std::uint8_t>& bytes, std::size_t maxKeptChunkBytes);

// The fewest bytes of compressed image data that can inflate to the outlined picture's pixels:
// deflate turns one byte into at most 1032. 0 for a colour type and bit depth PNG does not allow.
std::uint64_t LeastImageDataBytes(const PngOutline& png);

}  // namespace engine
