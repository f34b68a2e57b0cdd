/*
 * Tests the path from UTF-8 bytes to measured and placed glyph quads: decoding, font lookup with
 * its fallback, line breaking, anchoring and the glyph atlas. Most checks lay text out through Lay
 * and compare the quads with what MeasureText reports, so expected values follow the font's own
 * metrics instead of fixed numbers. The y axis points up, so later lines have smaller y values.
 * The font library and the atlas are shared between tests, which is why tests that count log lines
 * or compare atlas versions first set or record their starting point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf8Decode.h"

namespace {

using engine::GlyphQuad;
using engine::Rect;
using engine::TextAnchor;
using engine::TextStyle;

std::vector<GlyphQuad> Lay(const std::string& text, const Rect& rect,
                           TextAnchor anchor = TextAnchor::UpperLeft, int size = 20) {
    std::vector<GlyphQuad> out;
    TextStyle style;
    style.fontSize = size;
    style.alignment = anchor;
    engine::LayOutText(text, style, rect, 1.0f, out);
    return out;
}

// Smallest rect around the quads. An empty list leaves the start values in place and gives an
// inverted rect with a negative size, so callers need at least one quad.
Rect Bounds(const std::vector<GlyphQuad>& quads) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const GlyphQuad& q : quads) {
        x0 = std::min(x0, q.rect.xMin());
        y0 = std::min(y0, q.rect.yMin());
        x1 = std::max(x1, q.rect.xMax());
        y1 = std::max(y1, q.rect.yMax());
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Distinct baselines, top first, told apart by the glyphs' tops rounded to whole units.
int LineCount(const std::vector<GlyphQuad>& quads, float lineHeight) {
    std::vector<int> rows;
    // Each top falls into a band one line height tall, counted from y = 0. With a line height of
    // 24, tops at 190 and 188 both give row 7 and a top at 166 gives row 6, so small differences
    // between letters on a line need not add a row.
    for (const GlyphQuad& q : quads) rows.push_back(static_cast<int>(std::floor(q.rect.yMax() / lineHeight)));
    // std::unique drops only adjacent duplicates, so the rows must be sorted first.
    std::sort(rows.begin(), rows.end());
    return static_cast<int>(std::unique(rows.begin(), rows.end()) - rows.begin());
}

TEST(Utf8DecodeTest, WellFormedTextAndEachBrokenByteAsReplacement) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // Decoding resumes at the byte after a bad one, so a broken sequence gives one U+FFFD per
    // byte: two for E2 82, three for the surrogate ED A0 80. The literal with FF is split in two
    // because a hex escape would otherwise take the following b as another digit.
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x97", U"caf\u00E9 \u20AC \U0001F697"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\xC3", U"\uFFFD"},                      // cut short
        {"\xE2\x82", U"\uFFFD\uFFFD"},            // each stray byte shows
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got = engine::DecodeUtf8(c.text);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << engine::QuoteForLog(c.text);
    }
}

TEST(TextLayoutTest, DejaVuIsFoundAndDrawsGlyphsInsideTheAtlas) {
    ASSERT_NE(engine::FontLibrary::Find("DejaVuSans", engine::FontStyle::Normal), nullptr);
    ASSERT_NE(engine::FontLibrary::Find("DejaVuSans", engine::FontStyle::Bold), nullptr);
    auto quads = Lay("Hello", Rect{0, 0, 400, 100});
    ASSERT_EQ(quads.size(), 5u);
    for (const GlyphQuad& q : quads) {
        EXPECT_GT(q.rect.width, 0);
        EXPECT_LT(q.u0, q.u1);
        EXPECT_LT(q.v0, q.v1);
        EXPECT_LE(q.u1, 1.0f);
        EXPECT_LE(q.v1, 1.0f);
    }
    // Left to right along one baseline.
    for (std::size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].rect.x, quads[i - 1].rect.x);
    // Spaces take room but draw nothing.
    EXPECT_EQ(Lay("a b", Rect{0, 0, 400, 100}).size(), 2u);
}

TEST(TextLayoutTest, UnknownFontFallsBackToDejaVuWithOneError) {
    engine::LogCapture log;
    // Starting from a reset library keeps lookups made by earlier tests out of the error count
    // below.
    engine::FontLibrary::Reset();
    TextStyle style;
    style.font = "NoSuchFontAnywhere";
    const engine::Vector2 size = engine::MeasureText("Hi", style);
    TextStyle plain;
    EXPECT_EQ(size, engine::MeasureText("Hi", plain));
    // Measuring again with the same missing font must not log a second time, so the count below
    // stays at 1.
    engine::MeasureText("Hi", style);
    EXPECT_EQ(log.Count("Font NoSuchFontAnywhere not found; using DejaVuSans"), 1);
    // A name with path parts is refused with its own message before the same fallback applies, so
    // a font name cannot lead to a file elsewhere on disk.
    style.font = "../../etc/passwd";
    EXPECT_EQ(engine::MeasureText("Hi", style), engine::MeasureText("Hi", plain));
    EXPECT_EQ(log.Count("is not a font file name; using DejaVuSans"), 1);
}

TEST(TextLayoutTest, FontSearchNamesTheStyleFiles) {
    auto paths = engine::FontLibrary::CandidatePaths("DejaVuSans", engine::FontStyle::Bold);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
              paths.end());
}

TEST(TextLayoutTest, InvalidBytesDrawTheReplacementGlyph) {
    auto broken =
        Lay("a\xFF"
            "b",
            Rect{0, 0, 400, 100});
    auto replaced =
        Lay("a\xEF\xBF\xBD"
            "b",
            Rect{0, 0, 400, 100});
    ASSERT_EQ(broken.size(), 3u);
    ASSERT_EQ(replaced.size(), 3u);
    // EF BF BD is the UTF-8 form of U+FFFD. An equal rect shows the same size and position, and an
    // equal u0 shows that both texts use the same atlas entry.
    EXPECT_EQ(broken[1].rect, replaced[1].rect);
    EXPECT_EQ(broken[1].u0, replaced[1].u0);
}

TEST(TextLayoutTest, WrapsBetweenWordsAtTheRectWidth) {
    TextStyle style;
    style.fontSize = 20;
    const float lineHeight = engine::MeasureText("A", style).y;
    const float word = engine::MeasureText("word", style).x;
    const float twoWords = engine::MeasureText("word word", style).x;
    // The space must have a width of its own, or the cases below could not tell a line of two
    // words from two bare words side by side.
    ASSERT_GT(twoWords, word * 2);

    struct Case {
        float width;
        int lines;
    };
    // Two words fit a line exactly as wide as they measure; one less and they wrap.
    for (Case c : {Case{twoWords, 1}, Case{twoWords - 1, 2}, Case{word, 2}}) {
        auto quads = Lay("word word", Rect{0, 0, c.width, 200});
        // Eight letters are drawn however the line breaks, since the space has no quad.
        EXPECT_EQ(quads.size(), 8u);
        EXPECT_EQ(LineCount(quads, lineHeight), c.lines) << c.width;
        // One unit of slack lets a glyph's ink reach slightly past its measured advance.
        EXPECT_LE(Bounds(quads).xMax(), c.width + 1.0f);
        EXPECT_EQ(engine::MeasureText("word word", style, c.width).y,
                  lineHeight * static_cast<float>(c.lines));
    }
    // A word longer than the line breaks inside itself rather than running out of the rect.
    auto quads = Lay("wordwordword", Rect{0, 0, word * 1.5f, 200});
    EXPECT_EQ(quads.size(), 12u);
    // Three words' worth of letters in a line of one and a half needs at least two lines, and more
    // if the breaks between letters leave room unused.
    EXPECT_GE(LineCount(quads, lineHeight), 2);
    EXPECT_LE(Bounds(quads).xMax(), word * 1.5f + 1.0f);
}

TEST(TextLayoutTest, NewlinesStartLinesAndCountInTheMeasure) {
    TextStyle style;
    style.fontSize = 20;
    const engine::Vector2 one = engine::MeasureText("ab", style);
    const engine::Vector2 three = engine::MeasureText("ab\n\nabab", style);
    // The empty line between the two newlines takes a full line height, and the width is that of
    // the widest line, here abab.
    EXPECT_FLOAT_EQ(three.y, one.y * 3);
    EXPECT_FLOAT_EQ(three.x, engine::MeasureText("abab", style).x);
    // Empty text measures zero in height too, not one line.
    EXPECT_EQ(engine::MeasureText("", style), engine::Vector2(0, 0));
    auto quads = Lay("ab\ncd", Rect{0, 0, 400, 200});
    ASSERT_EQ(quads.size(), 4u);
    // Quads come in text order, so quads[2] is the c that opens the second line. Its top must lie
    // below the bottom of the a, give or take a unit.
    EXPECT_LT(quads[2].rect.yMax(), quads[0].rect.yMin() + 1.0f);
    EXPECT_NEAR(quads[2].rect.x, quads[0].rect.x, 2.0f);
}

TEST(TextLayoutTest, EachAnchorPlacesTheBlockInTheRect) {
    const Rect rect{100, 50, 400, 200};
    TextStyle style;
    style.fontSize = 20;
    const engine::Vector2 size = engine::MeasureText("Label", style);
    for (int a = 0; a < 9; ++a) {
        const auto anchor = static_cast<TextAnchor>(a);
        const Rect ink = Bounds(Lay("Label", rect, anchor));
        SCOPED_TRACE(a);
        // Anchors run row by row from the upper left. For a = 5 the column is 2 and the row 1, so
        // the block's left edge is 500 - size.x and its top is 150 + size.y / 2.
        const int column = a % 3, row = a / 3;
        // The ink lies within the measured block, which sits at the anchor's side.
        const float left = column == 0   ? rect.xMin()
                           : column == 1 ? rect.center().x - size.x / 2
                                         : rect.xMax() - size.x;
        const float top = row == 0   ? rect.yMax()
                          : row == 1 ? rect.center().y + size.y / 2
                                     : rect.yMin() + size.y;
        EXPECT_GE(ink.xMin(), left - 1.0f);
        EXPECT_LE(ink.xMax(), left + size.x + 1.0f);
        EXPECT_LE(ink.yMax(), top + 0.5f);
        EXPECT_GE(ink.yMin(), top - size.y - 0.5f);
        // The ink must also reach the upper half of the block, so text set too low fails even
        // while it stays inside.
        EXPECT_GT(ink.yMax(), top - size.y * 0.5f);
    }
}

TEST(TextLayoutTest, SizeScalesTheTextAndPixelDensityKeepsItsCanvasSize) {
    TextStyle small, big;
    small.fontSize = 20;
    big.fontSize = 40;
    const engine::Vector2 a = engine::MeasureText("Scale me", small);
    const engine::Vector2 b = engine::MeasureText("Scale me", big);
    // The tolerance is 6 percent of the small size: a width of 80 may double to anything within
    // 4.8 of 160.
    EXPECT_NEAR(b.x, a.x * 2, a.x * 0.06f);
    EXPECT_NEAR(b.y, a.y * 2, a.y * 0.06f);
    // A window twice as dense rasterises at twice the pixels; the canvas size barely moves.
    const engine::Vector2 dense = engine::MeasureText("Scale me", small, 0.0f, 2.0f);
    EXPECT_NEAR(dense.x, a.x, a.x * 0.06f);
    EXPECT_NEAR(dense.y, a.y, 0.5f);
    EXPECT_EQ(engine::MeasureText("x", TextStyle{.fontSize = 0}), engine::Vector2(0, 0));
}

TEST(TextLayoutTest, AtlasCachesGlyphsAndStartsOverWhenFull) {
    engine::GlyphAtlas& atlas = engine::GlyphAtlas::Instance();
    Lay("cached", Rect{0, 0, 400, 100}, TextAnchor::UpperLeft, 33);
    // The atlas is shared with the other tests, so the version is compared with the one recorded
    // here and not with a fixed number. Laying out the same text at the same size again must leave
    // the page untouched.
    const auto version = atlas.pages()[0].version;
    Lay("cached", Rect{0, 0, 400, 100}, TextAnchor::UpperLeft, 33);
    EXPECT_EQ(atlas.pages()[0].version, version);

    // Every size from 40 to 255 px of a full alphabet fills more than the page limit.
    const auto generation = atlas.generation();
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The step of 3 gives at most 72 sizes of 62 glyphs each. The loop stops at the first size
    // that makes the atlas start over, which shows as a higher generation.
    for (int size = 40; size < 256 && atlas.generation() == generation; size += 3)
        Lay(alphabet, Rect{0, 0, 100000, 1000}, TextAnchor::UpperLeft, size);
    EXPECT_GT(atlas.generation(), generation);
    EXPECT_LE(static_cast<int>(atlas.pages().size()), engine::GlyphAtlas::kMaxPages);
    // The opaque block is back in place after starting over.
    EXPECT_EQ(atlas.pages()[0].coverage[0], 0xFF);
}

}  // namespace
