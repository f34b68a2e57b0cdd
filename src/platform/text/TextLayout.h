#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/services/Math.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

struct TextStyle {
    std::string_view font = FontLibrary::kDefaultFont;
    FontStyle style = FontStyle::Normal;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// Longer texts are laid out up to here (cut at a character boundary): a label never needs more,
// and a text from outside (a server's dialogue) cannot make a frame lay out megabytes.
inline constexpr std::size_t kMaxLaidOutTextBytes = 64 * 1024;

// One glyph of laid-out text: where it goes in canvas space and where it is in the atlas.
struct GlyphQuad {
    Rect rect;  // canvas units
    int page = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates, v0 at the glyph's top
};

// Lays text out in a rectangle: lines break at explicit newlines and, between words (inside a
// word only when it is longer than a line), where the next glyph would pass the right edge.
// Lines are placed per the alignment; text taller than the rectangle runs over its edges
// rather than vanishing. Glyphs are rasterised at fontSize × pixelsPerUnit pixels, so text is
// sharp at the size the window shows it. Appends to `out`.
void LayOutText(std::string_view text, const TextStyle& style, const Rect& rect, float pixelsPerUnit,
                std::vector<GlyphQuad>& out);

// The size the text takes, in canvas units: its widest line and its lines' height. With
// maxWidth > 0 it wraps at that width as LayOutText does, otherwise only at newlines.
Vector2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth = 0.0f,
                    float pixelsPerUnit = 1.0f);

}  // namespace engine
