#pragma once
#include <cstdint>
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

// A PNG crafted to hit a fault of the decoder underneath: its first image-data chunk is empty.
std::vector<std::uint8_t> WithEmptyFirstDataChunk(const std::vector<std::uint8_t>& png);

}  // namespace webtest
