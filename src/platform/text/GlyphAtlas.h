#pragma once
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

class FontFace;

// One page of the atlas: coverage bytes, rows top to bottom. `version` changes whenever a glyph
// is added, so a renderer re-uploads only pages that changed.
struct AtlasPage {
    int size = 0;  // pixels along each side
    std::vector<std::uint8_t> coverage;
    std::uint64_t version = 0;
};

// Where a glyph is in the atlas and how it sits on the pen, in pixels at its size.
struct AtlasGlyph {
    int page = 0;
    int x = 0;
    int y = 0;  // from the page's top edge
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    float advance = 0;
};

// Every glyph the interface has drawn, rasterised once per face and pixel size and packed in
// shelves onto square pages; a new page opens when one is full. Page 0 starts with a small
// opaque block, so plain rectangles are drawn from the same texture as text. Main thread only.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    // Past this many pages the atlas starts over (a label cycling through sizes would grow it
    // without end); `generation` tells users that earlier coordinates are stale.
    static constexpr int kMaxPages = 8;
    static constexpr int kSolidBlock = 4;  // pixels along the side of the opaque block

    static GlyphAtlas& Instance();

    const AtlasGlyph& Glyph(FontFace& face, int pixelSize, unsigned glyphIndex);
    const std::vector<AtlasPage>& pages() const { return pages_; }
    std::uint64_t generation() const { return generation_; }
    // The centre of the opaque block on page 0, in texture coordinates.
    float solidU() const { return (kSolidBlock * 0.5f) / kPageSize; }
    float solidV() const { return (kSolidBlock * 0.5f) / kPageSize; }

    void Clear();

private:
    GlyphAtlas();
    bool Place(int width, int height, int& page, int& x, int& y);
    void AddPage();

    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;  // pixels taken from the left
    };
    std::vector<AtlasPage> pages_;
    std::vector<std::vector<Shelf>> shelves_;
    std::map<std::tuple<const FontFace*, int, unsigned>, AtlasGlyph> glyphs_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
