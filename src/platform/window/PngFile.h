#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/window/Window.h"

namespace engine {

// Writes the picture as an 8-bit RGBA PNG, replacing the file whole (never half-written). The
// reason, naming the file, when it could not be written.
std::optional<std::string> WritePng(const RgbaImage& image, const std::filesystem::path& path);

// The picture `factor` times as wide and high, each pixel a factor x factor block.
RgbaImage Enlarged(const RgbaImage& image, int factor);

}  // namespace engine
