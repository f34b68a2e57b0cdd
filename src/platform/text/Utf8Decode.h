#pragma once
#include <string_view>
#include <vector>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code points of `text`. Each byte that does not start a well-formed sequence becomes one
// U+FFFD, so a broken label still shows where its text went wrong.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
