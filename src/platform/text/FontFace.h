#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One glyph drawn at one pixel size: its coverage (one byte per pixel, rows top to bottom) and
// where it sits against the pen on the baseline. In pixels, y up.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int bearingX = 0;  // pen to the bitmap's left edge
    int bearingY = 0;  // baseline to the bitmap's top edge
    float advance = 0;
    std::vector<std::uint8_t> coverage;
};

// Vertical measures of a face at one pixel size, in pixels (descender below the baseline, > 0).
struct FaceMetrics {
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0;
};

// A font file opened through FreeType. Main thread only.
class FontFace {
public:
    // Null, with `error` naming the file and the reason, when it cannot be opened.
    static std::unique_ptr<FontFace> Open(const std::string& path, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    // 0 (the face's own "missing" glyph) when the face has none for the code point.
    unsigned GlyphIndex(char32_t codePoint) const;
    FaceMetrics Metrics(int pixelSize);
    // False when FreeType cannot draw the glyph; `out` is then an empty glyph.
    bool Render(unsigned glyphIndex, int pixelSize, GlyphBitmap& out);
    // Pen adjustment between two glyphs, in pixels (0 when the face has no kerning).
    float Kerning(unsigned left, unsigned right, int pixelSize);

private:
    struct Handle;
    FontFace(std::string path, std::unique_ptr<Handle> handle);
    bool UseSize(int pixelSize);

    std::string path_;
    std::unique_ptr<Handle> handle_;
    int currentSize_ = 0;
};

}  // namespace engine
