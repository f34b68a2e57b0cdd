#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Text.h"

namespace engine {

class FontFace;

// The fonts labels name, found by file name in the usual font folders and the game's own
// "Fonts" folder. A name without a file falls back to DejaVu Sans; a style without a file to
// the plain style. Main thread only.
class FontLibrary {
public:
    static constexpr const char* kDefaultFont = "DejaVuSans";

    // Null (and one error naming every path tried) when not even the default font exists.
    static FontFace* Find(std::string_view name, FontStyle style);
    // The files `name` in `style` is looked for at, in order.
    static std::vector<std::string> CandidatePaths(std::string_view name, FontStyle style);
    // Closes every face and forgets what was reported, so the next Find looks again.
    static void Reset();
};

}  // namespace engine
