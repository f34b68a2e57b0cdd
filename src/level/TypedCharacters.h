#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zunk {

// The typers show texts a character at a time. A character is a UTF-8 code point, so a typed
// prefix never cuts one in half; a byte that starts no well-formed sequence counts as one.
std::size_t CharacterCount(std::string_view text);
// The first `count` characters of `text` (all of it when it has fewer).
std::string FirstCharacters(std::string_view text, std::size_t count);

}  // namespace zunk
