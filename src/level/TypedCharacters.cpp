/*
 * Walks UTF-8 text one sequence at a time, to count its characters or to find the byte where a
 * prefix ends.
 */
#include "level/TypedCharacters.h"

#include "platform/services/Utf8.h"

namespace zunk {
namespace {

std::size_t CharacterBytes(std::string_view rest) {
    const std::size_t length = engine::Utf8SequenceLength(rest);
    // A zero step would keep the loops below from ever advancing.
    return length == 0 ? 1 : length;
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterBytes(text.substr(at))) ++count;
    return count;
}

// For "héy" and a count of 2 the end is byte 3, as é takes two bytes.
std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; seen < count && end < text.size(); ++seen)
        end += CharacterBytes(text.substr(end));
    return std::string(text.substr(0, end));
}

}  // namespace zunk
