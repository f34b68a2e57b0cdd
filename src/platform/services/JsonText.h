#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Deeper nesting than any file of the game needs; the library copies and compares documents
// recursively, so an unbounded depth is a stack overflow waiting for a hostile file.
inline constexpr int kMaxJsonDepth = 64;

struct JsonText {
    nlohmann::json value;  // discarded when the text was refused
    std::string error;     // why, with the line and column; empty when parsed
    bool ok() const { return error.empty(); }
};

// Parses JSON text, refusing nesting deeper than `maxDepth` without building the deep part.
JsonText ParseJson(std::string_view text, bool allowComments = false, int maxDepth = kMaxJsonDepth);

}  // namespace engine
