/*
 * Decodes UTF-8 into code points, relying on Utf8SequenceLength for validity and moving on by at
 * least one byte each round, so bad input cannot stall it.
 */
#include "platform/text/Utf8Decode.h"

#include "platform/services/Utf8.h"

namespace engine {

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = Utf8SequenceLength(text.substr(i));
        if (length == 0) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        // The mask strips the length bits from the lead: E2 82 AC starts as 2, becomes 0x82 and
        // ends as 0x20AC.
        char32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += length;
    }
    return out;
}

}  // namespace engine
