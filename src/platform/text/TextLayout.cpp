/*
 * Turns a string into positioned glyph quads, or into just the size they take. BreakLines does the
 * work both share: it picks face and pixel size, decodes the text, fetches glyphs from the atlas
 * and records pen positions and line spans in atlas pixels. LayOutText and MeasureText then
 * multiply by unitsPerPixel to reach canvas units, so equal widths and scales break lines alike.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/text/FontFace.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/Utf8Decode.h"

namespace engine {
namespace {

// Beyond this the atlas would hold a few glyphs per page; bigger text is scaled up instead.
constexpr int kMaxPixelSize = 256;
constexpr float kWidthSlack = 0.01f;  // pixels, so a measured width lays out on one line

struct Placed {
    AtlasGlyph glyph;
    float penX = 0;  // pixels from the line's start
    bool space = false;
};

// A half-open range into Lines::glyphs. The blank at which a line wraps belongs to neither the
// span before it nor the one after.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0;  // pixels, trailing blanks left out
};

struct Lines {
    std::vector<Placed> glyphs;
    std::vector<LineSpan> spans;
    FaceMetrics metrics;
    float unitsPerPixel = 1;  // canvas units per atlas pixel
};

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Steps back over trailing blanks to the last visible glyph and returns its right edge; a line of
// blanks has width 0.
float WidthOf(const std::vector<Placed>& glyphs, std::size_t begin, std::size_t end) {
    for (std::size_t i = end; i > begin; --i)
        if (!glyphs[i - 1].space) return glyphs[i - 1].penX + glyphs[i - 1].glyph.advance;
    return 0.0f;
}

// Breaks the text into lines; false when there is no font to measure it with.
bool BreakLines(std::string_view text, const TextStyle& style, float maxWidth, float pixelsPerUnit,
                Lines& lines) {
    FontFace* face = FontLibrary::Find(style.font, style.style);
    if (!face || style.fontSize <= 0) return false;
    // Size 14 at 1.5 pixels per unit gives 21 pixels and 14/21 units per pixel. Size 200 at 2
    // would need 400, so it is drawn at 256 and scaled by 200/256.
    const float wanted = static_cast<float>(style.fontSize) * std::max(pixelsPerUnit, 1e-3f);
    const int pixelSize = std::clamp(static_cast<int>(std::lround(wanted)), 1, kMaxPixelSize);
    lines.unitsPerPixel = static_cast<float>(style.fontSize) / static_cast<float>(pixelSize);
    lines.metrics = face->Metrics(pixelSize);
    const bool wrap = maxWidth > 0.0f;
    // Compared with pen positions, so it is in atlas pixels: 100 units at 14/21 units per pixel is
    // 150, plus the slack.
    const float limit = wrap ? maxWidth / lines.unitsPerPixel + kWidthSlack : 0.0f;
    const unsigned replacement = face->GlyphIndex(kReplacementCharacter);

    if (text.size() > kMaxLaidOutTextBytes) {
        // text[cut] is the first byte dropped. While it is a continuation byte the cut moves back,
        // so a three-byte character starting at 65535 is dropped whole.
        std::size_t cut = kMaxLaidOutTextBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut);
    }
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    std::vector<Placed>& placed = lines.glyphs;
    std::size_t lineStart = 0;
    std::size_t lastBlank = SIZE_MAX;  // index of the latest blank on this line
    float pen = 0;
    unsigned previous = 0;
    auto finish = [&](std::size_t end) {
        lines.spans.push_back(LineSpan{lineStart, end, WidthOf(placed, lineStart, end)});
    };
    for (char32_t cp : DecodeUtf8(text)) {
        // The newline itself is not stored. Two in a row give an empty span, which still takes up
        // a line's height.
        if (cp == U'\n') {
            finish(placed.size());
            lineStart = placed.size();
            lastBlank = SIZE_MAX;
            pen = 0;
            previous = 0;
            continue;
        }
        // Drops carriage returns among others, so "\r\n" breaks the line once.
        if (cp < 0x20 && cp != U'\t') continue;
        const bool blank = IsBlank(cp);
        unsigned index = face->GlyphIndex(cp == U'\t' ? U' ' : cp);
        // If the face has no U+FFFD either, the index stays 0 and the face's own missing glyph is
        // drawn.
        if (index == 0 && replacement != 0) index = replacement;
        // A copy, because a tab widens its own advance below and the atlas's entry has to keep the
        // plain space's.
        AtlasGlyph glyph = atlas.Glyph(*face, pixelSize, index);
        if (cp == U'\t') glyph.advance *= 4.0f;
        float x = pen + (previous ? face->Kerning(previous, index, pixelSize) : 0.0f);
        // Blanks may hang over the edge without causing a break. A line must already hold a glyph
        // before it can break, so one wider than the limit still gets placed.
        if (wrap && !blank && placed.size() > lineStart && x + glyph.advance > limit) {
            if (lastBlank != SIZE_MAX) {
                // Between words: the words after the blank move down to the next line.
                finish(lastBlank);
                const std::size_t next = lastBlank + 1;
                // If the moved word began at 40 and this glyph was due at 52, the shift is 40 and
                // they land at 0 and 12. With nothing after the blank, the shift is x and this
                // glyph starts the line.
                const float shift = next < placed.size() ? placed[next].penX : x;
                for (std::size_t i = next; i < placed.size(); ++i) placed[i].penX -= shift;
                lineStart = next;
                x -= shift;
            } else {
                finish(placed.size());
                lineStart = placed.size();
                x = 0;
            }
            // The blank now lies before the new line; keeping it would make the next overflow
            // break at it again.
            lastBlank = SIZE_MAX;
        }
        if (blank) lastBlank = placed.size();
        placed.push_back(Placed{glyph, x, blank});
        pen = x + glyph.advance;
        previous = index;
    }
    // Closes the last line. A text ending in a newline gets an empty one here, so "a\n" counts as
    // two lines.
    if (!text.empty()) finish(placed.size());
    return true;
}

}  // namespace

void LayOutText(std::string_view text, const TextStyle& style, const Rect& rect, float pixelsPerUnit,
                std::vector<GlyphQuad>& out) {
    Lines lines;
    // A rectangle whose width is zero or less turns wrapping off, since BreakLines wraps only for
    // a positive width.
    if (text.empty() || !BreakLines(text, style, rect.width, pixelsPerUnit, lines)) return;
    const float k = lines.unitsPerPixel;
    const float lineHeight = lines.metrics.lineHeight * k;
    const float blockHeight = lineHeight * static_cast<float>(lines.spans.size());
    // Reads the anchor as a cell number in rows of three from the upper left: 5 gives column 2 and
    // row 1, the right edge at middle height.
    const int column = static_cast<int>(style.alignment) % 3;
    const int row = static_cast<int>(style.alignment) / 3;
    float top = rect.yMax();
    if (row == 1) top = rect.center().y + blockHeight * 0.5f;
    if (row == 2) top = rect.yMin() + blockHeight;
    const float pageSize = static_cast<float>(GlyphAtlas::kPageSize);
    for (std::size_t l = 0; l < lines.spans.size(); ++l) {
        const LineSpan& span = lines.spans[l];
        const float width = span.width * k;
        float left = rect.xMin();
        if (column == 1) left = rect.center().x - width * 0.5f;
        if (column == 2) left = rect.xMax() - width;
        // y grows upwards, so lines step down from the top: with top 100, ascender 15 and line
        // height 19, the baselines are 85 and 66.
        const float baseline = top - lines.metrics.ascender * k - lineHeight * static_cast<float>(l);
        for (std::size_t i = span.begin; i < span.end; ++i) {
            const Placed& p = lines.glyphs[i];
            const AtlasGlyph& g = p.glyph;
            // Blanks have no pixels; their room is already in the pen positions of the glyphs
            // after them.
            if (g.width == 0 || g.height == 0) continue;
            GlyphQuad q;
            q.rect.x = left + (p.penX + static_cast<float>(g.bearingX)) * k;
            q.rect.width = static_cast<float>(g.width) * k;
            q.rect.height = static_cast<float>(g.height) * k;
            // The bearing reaches the bitmap's top and rect.y is its bottom: baseline 85, bearing
            // 9 and height 12 give 82.
            q.rect.y = baseline + static_cast<float>(g.bearingY) * k - q.rect.height;
            q.page = g.page;
            q.u0 = static_cast<float>(g.x) / pageSize;
            q.v0 = static_cast<float>(g.y) / pageSize;
            q.u1 = static_cast<float>(g.x + g.width) / pageSize;
            q.v1 = static_cast<float>(g.y + g.height) / pageSize;
            out.push_back(q);
        }
    }
}

Vector2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth, float pixelsPerUnit) {
    Lines lines;
    if (text.empty() || !BreakLines(text, style, maxWidth, pixelsPerUnit, lines)) return {0, 0};
    float widest = 0;
    for (const LineSpan& span : lines.spans) widest = std::max(widest, span.width);
    return {widest * lines.unitsPerPixel,
            lines.metrics.lineHeight * lines.unitsPerPixel * static_cast<float>(lines.spans.size())};
}

}  // namespace engine
