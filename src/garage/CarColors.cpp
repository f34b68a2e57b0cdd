/*
 * Turns a car's paint code into a colour through a fixed table, with a matching table of names.
 */
#include "garage/CarColors.h"

#include <array>

namespace zunk {
namespace {

// The index is the paint code, so the order must match kShades: "red" is entry 4 in both.
constexpr std::array<std::string_view, 10> kNames = {"own",    "green", "blue",    "white", "red",
                                                     "yellow", "cyan",  "magenta", "grey",  "black"};

constexpr std::array<engine::Color, 10> kShades = {
    engine::Color{0.0f, 0.0f, 0.0f, 0.0f},  // the car's own, never read
    engine::Color{0.0f, 1.0f, 0.0f, 1.0f},
    engine::Color{0.0f, 0.0f, 1.0f, 1.0f},
    engine::Color{1.0f, 1.0f, 1.0f, 1.0f},
    engine::Color{1.0f, 0.0f, 0.0f, 1.0f},
    engine::Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f},
    engine::Color{0.0f, 1.0f, 1.0f, 1.0f},
    engine::Color{1.0f, 0.0f, 1.0f, 1.0f},
    engine::Color{0.5f, 0.5f, 0.5f, 1.0f},
    engine::Color{0.0f, 0.0f, 0.0f, 1.0f},
};

}  // namespace

std::optional<engine::Color> CarColorForCode(int code, engine::Color own) {
    // Answered before the lookup, since entry 0 of kShades is only a placeholder.
    if (code == kOwnCarColorCode) return own;
    // Codes 1 to 9 pass; -1 or 10 gives nullopt.
    if (code < 0 || code >= static_cast<int>(kShades.size())) return std::nullopt;
    return kShades[static_cast<std::size_t>(code)];
}

std::span<const std::string_view> CarColorNames() {
    return kNames;
}

}  // namespace zunk
