/*
 * Rasterises glyphs on demand and packs them into shelves, strips that fill from the left and are
 * as tall as the glyph that opened them. Glyph looks in its map, renders on a miss, gets a spot
 * from Place and copies the coverage there. pages_ and shelves_ run in parallel, one shelf list
 * per page, so they must grow and empty together.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/text/FontFace.h"

namespace engine {
namespace {

constexpr int kPadding = 1;  // empty pixels around each glyph, so filtering never bleeds

}  // namespace

GlyphAtlas& GlyphAtlas::Instance() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() {
    Clear();
}

void GlyphAtlas::Clear() {
    pages_.clear();
    shelves_.clear();
    glyphs_.clear();
    ++generation_;
    AddPage();
    int page = 0, x = 0, y = 0;
    // The first placement on a fresh page lands at 0,0, where the block is filled in and where
    // solidU and solidV point.
    Place(kSolidBlock, kSolidBlock, page, x, y);
    for (int row = 0; row < kSolidBlock; ++row)
        std::memset(pages_[0].coverage.data() + static_cast<std::size_t>(row) * kPageSize, 0xFF, kSolidBlock);
}

void GlyphAtlas::AddPage() {
    AtlasPage page;
    page.size = kPageSize;
    page.coverage.assign(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
    // Clear brings pages back to low versions, so a version identifies page contents only together
    // with generation_.
    page.version = 1;
    pages_.push_back(std::move(page));
    shelves_.emplace_back();
}

bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    // This also bounds the recursion below: whatever passes here fits on an empty page.
    if (w > kPageSize || h > kPageSize) return false;
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        std::vector<Shelf>& shelves = shelves_[p];
        for (Shelf& s : shelves) {
            if (h <= s.height && s.used + w <= kPageSize) {
                page = static_cast<int>(p);
                x = s.used;
                y = s.y;
                s.used += w;
                return true;
            }
        }
        // Example: the solid block leaves a shelf of height 5, so a 10x12 glyph, 11x13 with
        // padding, opens a new shelf at y 5.
        const int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        if (top + h <= kPageSize) {
            shelves.push_back(Shelf{top, h, w});
            page = static_cast<int>(p);
            x = 0;
            y = top;
            return true;
        }
    }
    if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
    AddPage();
    return Place(width, height, page, x, y);
}

const AtlasGlyph& GlyphAtlas::Glyph(FontFace& face, int pixelSize, unsigned glyphIndex) {
    const auto key = std::make_tuple(&face, pixelSize, glyphIndex);
    // The reference survives later insertions, since std::map does not move its elements, but not
    // a Clear, which a later Glyph call can trigger.
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    GlyphBitmap bitmap;
    // A failed render leaves the bitmap empty, so the glyph is cached with no size and no advance
    // and is not tried again.
    face.Render(glyphIndex, pixelSize, bitmap);
    AtlasGlyph glyph;
    glyph.advance = bitmap.advance;
    glyph.bearingX = bitmap.bearingX;
    glyph.bearingY = bitmap.bearingY;
    if (bitmap.width > 0 && bitmap.height > 0) {
        int page = 0, x = 0, y = 0;
        if (!Place(bitmap.width, bitmap.height, page, x, y)) {
            Clear();
            // Failing even on a cleared atlas means the glyph is larger than a page; it keeps its
            // advance but gets no pixels.
            if (!Place(bitmap.width, bitmap.height, page, x, y))
                return glyphs_.emplace(key, glyph).first->second;
        }
        // Looked up only after Place, which may grow pages_ and move its elements.
        AtlasPage& target = pages_[static_cast<std::size_t>(page)];
        for (int row = 0; row < bitmap.height; ++row)
            std::memcpy(target.coverage.data() + static_cast<std::size_t>(y + row) * kPageSize + x,
                        bitmap.coverage.data() + static_cast<std::size_t>(row) * bitmap.width,
                        static_cast<std::size_t>(bitmap.width));
        ++target.version;
        glyph.page = page;
        glyph.x = x;
        glyph.y = y;
        glyph.width = bitmap.width;
        glyph.height = bitmap.height;
    }
    return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
