#pragma once
#include <cstddef>
#include <string>

namespace zunk {

inline constexpr const char* kSelectedCharacterKey = "SelectedCharacter";

// The stored character number, 0 when there is none. A number outside 0..count-1 (a character
// taken out of the game, a tampered store) is logged as an error naming `reader` and reads as 0.
int StoredCharacter(std::size_t count, const std::string& reader);

}  // namespace zunk
