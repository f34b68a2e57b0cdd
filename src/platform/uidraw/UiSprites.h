#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Math.h"
#include "platform/web/Picture.h"

namespace engine {

// The pictures images name in `sprite`: a PNG or JPEG among the built-in resources (the name
// without its extension), or one handed over at run time (a downloaded picture, under its
// link). Decoded once; a name that resolves to nothing is reported once and drawn as a plain
// rectangle. Main thread only.
class UiSprites {
public:
    static constexpr int kNone = -1;

    // The index of the picture named `name`, or kNone.
    static int Resolve(std::string_view name);
    static const Texture& TextureAt(int index);
    // Changes when the picture under the index is replaced, so a renderer uploads it again.
    static std::uint64_t VersionAt(int index);
    // Shows `texture` wherever an image names `name`, in place of any earlier picture of it. A
    // picture whose pixels do not match its size is refused with an error.
    static void Provide(const std::string& name, Texture texture);
    static void Reset();
    // The alpha (0..1) of a picture already loaded under `name` at `uv` (fractions of its width
    // and height from the lower left); nullopt when none is loaded. Never loads one: what takes
    // the pointer must not depend on whether a frame was drawn yet.
    static std::optional<float> LoadedAlphaAt(std::string_view name, Vector2 uv);
};

}  // namespace engine
