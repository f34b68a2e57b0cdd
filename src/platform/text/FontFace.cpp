/*
 * Wraps a FreeType face and hands out glyph indices, metrics, kerning and coverage bitmaps in
 * plain pixels. Open yields an object only for a scalable font, so the other methods use the
 * handle without checking it. A face has one current size at a time, which is why Metrics, Render
 * and Kerning go through UseSize before they read sized data.
 */
#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// One library for the process; FreeType frees it with the last face's owner, never here.
FT_Library Library() {
    // A failed initialisation is kept as null and not retried, so later calls to Open fail with
    // the same error.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

}  // namespace

struct FontFace::Handle {
    FT_Face face = nullptr;
    ~Handle() {
        if (face) FT_Done_Face(face);
    }
};

FontFace::FontFace(std::string path, std::unique_ptr<Handle> handle)
    : path_(std::move(path)), handle_(std::move(handle)) {}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, std::string& error) {
    FT_Library lib = Library();
    if (!lib) {
        error = "FreeType could not be initialised";
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    if (FT_Error e = FT_New_Face(lib, path.c_str(), 0, &handle->face); e != 0) {
        // The destructor closes any non-null face, so a failed open must leave null here.
        handle->face = nullptr;
        error = "cannot open font " + path + " (FreeType error " + std::to_string(e) + ")";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(handle->face)) {
        error = "font " + path + " is not a scalable font";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<FontFace>(new FontFace(path, std::move(handle)));
}

bool FontFace::UseSize(int pixelSize) {
    if (pixelSize == currentSize_) return true;
    if (FT_Set_Pixel_Sizes(handle_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    // Recorded only after FreeType accepts the size, so a refused size is tried again on the next
    // call.
    currentSize_ = pixelSize;
    return true;
}

unsigned FontFace::GlyphIndex(char32_t codePoint) const {
    return FT_Get_Char_Index(handle_->face, codePoint);
}

FaceMetrics FontFace::Metrics(int pixelSize) {
    FaceMetrics m;
    if (!UseSize(pixelSize)) return m;
    const FT_Size_Metrics& s = handle_->face->size->metrics;
    // FreeType gives these in 1/64 pixel: 960 becomes 15. Its descender is negative below the
    // baseline, so -256 becomes 4.
    m.ascender = static_cast<float>(s.ascender) / 64.0f;
    m.descender = static_cast<float>(-s.descender) / 64.0f;
    // Never less than ascender plus descender: with 15 and 4, a font height of 18 is raised to 19.
    m.lineHeight = std::max(static_cast<float>(s.height) / 64.0f, m.ascender + m.descender);
    return m;
}

bool FontFace::Render(unsigned glyphIndex, int pixelSize, GlyphBitmap& out) {
    out = GlyphBitmap{};
    if (!UseSize(pixelSize)) return false;
    FT_Face face = handle_->face;
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    // The slot belongs to the face and the next load overwrites it, so the pixels are copied out
    // below.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
    out.bearingX = slot->bitmap_left;
    out.bearingY = slot->bitmap_top;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    // A glyph without pixels, such as a space, still succeeds and keeps its advance. Bitmaps that
    // are not 8-bit grey are treated the same way.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || out.width == 0 || out.height == 0) {
        out.width = out.height = 0;
        return true;
    }
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        // Rows in FreeType's buffer are pitch bytes apart, which can be more than the width, while
        // coverage is packed without gaps; hence the copy row by row.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        std::memcpy(out.coverage.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width),
                    src, static_cast<std::size_t>(out.width));
    }
    return true;
}

float FontFace::Kerning(unsigned left, unsigned right, int pixelSize) {
    FT_Face face = handle_->face;
    if (!FT_HAS_KERNING(face) || left == 0 || right == 0 || !UseSize(pixelSize)) return 0.0f;
    FT_Vector delta{};
    if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0.0f;
    return static_cast<float>(delta.x) / 64.0f;
}

}  // namespace engine
