/*
 * Checks the draw list built from a canvas tree: which graphics appear, in what order, in which
 * colours and at which window pixels. The tests build objects, call Build and read back vertices,
 * batches or items; a plain box is six vertices, two triangles without an index buffer. Window
 * rows count downwards while canvas coordinates count upwards, so expected rows look flipped. The
 * sprite store, the glyph atlas and the data path are shared state, so tests reset them, restore
 * them or bring them to a known point first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/EngineReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/uidraw/FillShape.h"
#include "platform/uidraw/UiDrawList.h"
#include "platform/uidraw/UiSprites.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::UiVertex;
using engine::Vector2;

// Holds one runtime and one draw list per test. Some tests build the list several times, and each
// Build replaces what the last one left, so the counts are those of the latest call.
class UiDrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineState(engine::ProcessStart::NewDevice);
        // Provided pictures are kept in static state, so without a reset one test's sprite could
        // be found by the next.
        engine::UiSprites::Reset();
    }
    void TearDown() override {
        engine::UiSprites::Reset();
        engine::ResetEngineState(engine::ProcessStart::NewDevice);
    }

    // The reference resolution stays at its default, 1280x720 going by the expected numbers below,
    // so a window of that size maps canvas units one to one.
    GameObject* Canvas(const std::string& name, int sortingOrder = 0) {
        auto* go = GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    // A rectangle with its lower left corner at `low` in the parent, drawn in `color`.
    engine::Image* Box(const std::string& name, GameObject& parent, Vector2 low, Vector2 size, Color color) {
        auto* go = GameObject::Create(name, &parent.transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        // With the anchors and the pivot all at the lower left, anchoredPosition is the box's
        // corner in its parent and sizeDelta its plain size.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 0.0f};
        rt->anchoredPosition = low;
        rt->sizeDelta = size;
        auto* image = go->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }
    const engine::UiDrawList& Build(float width = 1280, float height = 720) {
        list.Build(rt, width, height);
        return list;
    }
    // The red channel of each quad's first corner: the boxes below use it as their id.
    std::vector<int> QuadReds() const {
        std::vector<int> reds;
        // Steps by whole quads, so it suits lists of plain boxes and glyphs only; a radial or cut
        // shape may have another vertex count.
        for (std::size_t i = 0; i < list.vertices().size(); i += 6) reds.push_back(list.vertices()[i].r);
        return reds;
    }
    // Divides by 255 so that the vertex's colour byte comes back as the same whole number, as long
    // as r is between 0 and 255 and nothing tints the box.
    static Color Red(int r) { return Color{static_cast<float>(r) / 255.0f, 0, 0, 1}; }

    engine::Runtime rt;
    engine::LogCapture log;
    engine::UiDrawList list;
};

// Signed area of the triangles, in the square of pixels.
float Area(const std::vector<UiVertex>& v) {
    float area = 0;
    // Half the cross product of two edges, without its sign, so the winding does not matter;
    // overlapping triangles would be counted twice.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3)
        area += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                          (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
                0.5f;
    return area;
}

TEST_F(UiDrawListTest, CanvasesBySortingOrderAndChildrenOverParents) {
    // Created first but drawn last because of its order of 5; the two canvases at 0 keep the order
    // they were made in.
    GameObject* top = Canvas("Top", 5);
    GameObject* first = Canvas("First", 0);
    GameObject* later = Canvas("Later", 0);
    Box("T", *top, {0, 0}, {10, 10}, Red(50));
    engine::Image* parent = Box("P", *first, {0, 0}, {100, 100}, Red(10));
    Box("C1", parent->gameObject(), {0, 0}, {10, 10}, Red(11));
    // Box 12 has to come before 13, its parent's sibling: a whole subtree is drawn before the next
    // sibling starts.
    Box("C1a", *GameObject::Find("C1"), {0, 0}, {5, 5}, Red(12));
    Box("C2", parent->gameObject(), {20, 0}, {10, 10}, Red(13));
    Box("L", *later, {0, 0}, {10, 10}, Red(20));
    Build();
    EXPECT_EQ(QuadReds(), (std::vector<int>{10, 11, 12, 13, 20, 50}));
    // Plain rectangles share the atlas: one draw for all of it.
    EXPECT_EQ(list.batches().size(), 1u);
}

TEST_F(UiDrawListTest, HiddenThingsAreLeftOut) {
    GameObject* canvas = Canvas("Canvas");
    Box("Shown", *canvas, {0, 0}, {10, 10}, Red(1));
    engine::Image* inactive = Box("Inactive", *canvas, {0, 0}, {10, 10}, Red(2));
    Box("UnderInactive", inactive->gameObject(), {0, 0}, {10, 10}, Red(3));
    inactive->gameObject().SetActive(false);
    Box("Disabled", *canvas, {0, 0}, {10, 10}, Red(4))->SetEnabled(false);
    Box("Clear", *canvas, {0, 0}, {10, 10}, Color{1, 0, 0, 0});
    Box("ZeroSize", *canvas, {0, 0}, {0, 10}, Red(5));

    engine::Image* nested = Box("NestedCanvas", *canvas, {0, 0}, {10, 10}, Red(6));
    // A disabled nested canvas takes its own image with it as well as its children.
    nested->gameObject().AddComponent<engine::Canvas>()->SetEnabled(false);
    Box("InNested", nested->gameObject(), {0, 0}, {10, 10}, Red(7));

    engine::Image* faded = Box("Faded", *canvas, {0, 0}, {10, 10}, Red(8));
    faded->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    Box("UnderFaded", faded->gameObject(), {0, 0}, {10, 10}, Red(9));
    // Ignoring the parent groups frees this box from the alpha of 0 above it, so the walk cannot
    // stop at a group that is fully faded.
    engine::Image* own = Box("OwnGroup", faded->gameObject(), {0, 0}, {10, 10}, Red(10));
    own->gameObject().AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;

    GameObject* off = Canvas("OffCanvas");
    Box("OnOffCanvas", *off, {0, 0}, {10, 10}, Red(11));
    off->GetComponent<engine::Canvas>()->SetEnabled(false);

    Build();
    EXPECT_EQ(QuadReds(), (std::vector<int>{1, 10}));
}

TEST_F(UiDrawListTest, GroupAlphaAndButtonTintMultiplyTheColour) {
    GameObject* canvas = Canvas("Canvas");
    engine::Image* half = Box("Half", *canvas, {0, 0}, {10, 10}, Color{1, 1, 1, 0.8f});
    // Group alphas multiply down the tree and with the image's own: Quarter is 1 × 0.5 × 0.5 =
    // 0.25, or 63.75 of 255, stored as 64.
    half->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    engine::Image* quarter = Box("Quarter", half->gameObject(), {0, 0}, {10, 10}, Color{1, 1, 1, 1});
    quarter->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    engine::Image* off = Box("OffGroup", *canvas, {0, 0}, {10, 10}, Color{1, 1, 1, 1});
    off->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    off->gameObject().GetComponent<engine::CanvasGroup>()->SetEnabled(false);

    engine::Image* face = Box("Button", *canvas, {0, 0}, {10, 10}, Color{0.5f, 1, 1, 1});
    auto* button = face->gameObject().AddComponent<engine::Button>();
    button->colors.pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    // The frame runs before the pointer goes down and none runs after it, so the pressed tint has
    // to be in force by the next Build without another step.
    rt.Step();
    button->OnPointerDown({5, 5});
    auto* label = GameObject::Create("Label", &face->gameObject().transform())->AddComponent<engine::Text>();
    label->gameObject().AddComponent<engine::RectTransform>()->StretchToParent();
    label->color = Color{0, 0, 1, 1};
    label->text = "I";
    label->fontSize = 8;

    Build();
    const auto& v = list.vertices();
    // Five quads in drawing order: Half, Quarter, OffGroup, the button's face and the label's
    // glyph, at offsets 0, 6, 12, 18 and 24.
    ASSERT_GE(v.size(), 6u * 5);
    EXPECT_EQ(v[0].a, 102);   // 0.8 × 0.5
    EXPECT_EQ(v[6].a, 64);    // 0.5 × 0.5
    EXPECT_EQ(v[12].a, 255);  // a disabled group changes nothing
    EXPECT_EQ(v[18].r, 64);   // 0.5 × the pressed tint 0.5
    EXPECT_EQ(v[18].g, 128);
    EXPECT_EQ(v[24].b, 255);  // the label keeps its own colour
    EXPECT_EQ(v[24].r, 0);
}

TEST_F(UiDrawListTest, CanvasFitsTheWindowUniformlyAndCentred) {
    GameObject* canvas = Canvas("Canvas");
    Box("Corner", *canvas, {0, 0}, {100, 100}, Red(1));
    auto* full = Box("Full", *canvas, {0, 0}, {0, 0}, Red(2));
    full->rectTransform()->StretchToParent();
    struct Case {
        float width, height;
        // Expected window rectangles (left, top, right, bottom) of the corner box and the canvas.
        float corner[4];
        float whole[4];
    };
    // The scale is the smaller of width / 1280 and height / 720. For 1000x1000 that is 0.78125,
    // which makes the canvas 562.5 tall and leaves (1000 - 562.5) / 2 = 218.75 above and below;
    // the corner box is 78.125 on a side and ends at row 781.25.
    const Case cases[] = {
        {1920, 1080, {0, 930, 150, 1080}, {0, 0, 1920, 1080}},
        {1000, 1000, {0, 703.125f, 78.125f, 781.25f}, {0, 218.75f, 1000, 781.25f}},
    };
    for (const Case& c : cases) {
        Build(c.width, c.height);
        const auto& v = list.vertices();
        ASSERT_EQ(v.size(), 12u);
        for (int q = 0; q < 2; ++q) {
            const float* want = q == 0 ? c.corner : c.whole;
            float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
            for (int i = 0; i < 6; ++i) {
                const UiVertex& p = v[static_cast<std::size_t>(q * 6 + i)];
                left = std::min(left, p.x), right = std::max(right, p.x);
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            }
            SCOPED_TRACE(std::to_string(c.width) + " quad " + std::to_string(q));
            EXPECT_NEAR(left, want[0], 1e-3f);
            EXPECT_NEAR(top, want[1], 1e-3f);
            EXPECT_NEAR(right, want[2], 1e-3f);
            EXPECT_NEAR(bottom, want[3], 1e-3f);
        }
    }
}

TEST_F(UiDrawListTest, FilledImagesShowTheirAmount) {
    GameObject* canvas = Canvas("Canvas");
    engine::Image* bar = Box("Bar", *canvas, {0, 0}, {400, 100}, Red(1));
    bar->type = engine::ImageType::Filled;
    struct Case {
        engine::FillMethod method;
        int origin;
        float amount;
        float left, right, top, bottom;  // the window rectangle of the shown part
    };
    // The bar covers x 0 to 400 and rows 620 to 720. Origin 0 fills from the left or the bottom, 1
    // from the right or the top: a vertical half from the bottom is rows 670 to 720.
    const Case bands[] = {
        {engine::FillMethod::Horizontal, 0, 0.25f, 0, 100, 620, 720},
        {engine::FillMethod::Horizontal, 1, 0.25f, 300, 400, 620, 720},
        {engine::FillMethod::Vertical, 0, 0.5f, 0, 400, 670, 720},
        {engine::FillMethod::Vertical, 1, 0.5f, 0, 400, 620, 670},
    };
    for (const Case& c : bands) {
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.amount;
        Build();
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (const UiVertex& p : list.vertices()) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
        EXPECT_EQ((std::vector<float>{left, right, top, bottom}),
                  (std::vector<float>{c.left, c.right, c.top, c.bottom}))
            << static_cast<int>(c.method) << "/" << c.origin;
    }
    // Radial fills grow with the amount, from every origin and both ways. Their angles are the
    // square's, so the share of the area equals the amount at the symmetric cuts.
    for (auto method :
         {engine::FillMethod::Radial90, engine::FillMethod::Radial180, engine::FillMethod::Radial360})
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false}) {
                // Starts again for each combination, so even the smallest amount has to show some
                // area.
                float previous = 0;
                for (float amount : {0.125f, 0.3f, 0.5f, 0.9f, 1.0f}) {
                    bar->fillMethod = method;
                    bar->fillOrigin = origin;
                    bar->fillClockwise = clockwise;
                    bar->fillAmount = amount;
                    Build();
                    const float area = Area(list.vertices());
                    SCOPED_TRACE(std::to_string(static_cast<int>(method)) + "/" + std::to_string(origin) +
                                 "/" + std::to_string(clockwise) + "/" + std::to_string(amount));
                    // At these amounts nothing is cut, or the cut falls on an axis or a diagonal
                    // of the square, where the share of the angle equals the share of the area. An
                    // eighth of the full turn is a triangle of 0.5 × 0.5 × 0.5 = 0.125 of the
                    // square, or 5000 of the bar's 40000 square pixels.
                    const bool symmetric = amount == 0.5f || amount == 1.0f ||
                                           (method == engine::FillMethod::Radial360 && amount == 0.125f);
                    if (symmetric) {
                        EXPECT_NEAR(area, 400 * 100 * amount, 1.0f);
                    }
                    // For the other amounts angle and area part ways, so only growth is asked of
                    // them.
                    EXPECT_GT(area, previous);
                    previous = area;
                }
            }
    bar->fillAmount = 0.0f;
    Build();
    EXPECT_TRUE(list.vertices().empty());
}

TEST_F(UiDrawListTest, RadialFillSweepsTheWayItIsTold) {
    // An eighth of a 360° fill from the bottom, clockwise, is the lower left eighth of the square.
    std::vector<Vector2> shape;
    // The shape comes back as points in a unit square with y upwards, replacing what the vector
    // held; leftovers from the first sweep would fail the check on the second.
    engine::FillShape(engine::FillMethod::Radial360, 0, true, 0.125f, shape);
    ASSERT_FALSE(shape.empty());
    for (Vector2 p : shape) EXPECT_TRUE(p.x <= 0.5f + 1e-5f && p.y <= 0.5f + 1e-5f) << p.x << "," << p.y;
    engine::FillShape(engine::FillMethod::Radial360, 0, false, 0.125f, shape);
    for (Vector2 p : shape) EXPECT_TRUE(p.x >= 0.5f - 1e-5f && p.y <= 0.5f + 1e-5f) << p.x << "," << p.y;
    // A gauge from the bottom edge, clockwise, starts on the left.
    engine::FillShape(engine::FillMethod::Radial180, 0, true, 0.5f, shape);
    // Half of the half turn: the sweep stops upright above the middle of the bottom edge, so
    // nothing lies right of centre.
    for (Vector2 p : shape) EXPECT_LE(p.x, 0.5f + 1e-5f);
}

TEST_F(UiDrawListTest, TextGlyphsLieInTheLabelAndSharpenWithTheWindow) {
    GameObject* canvas = Canvas("Canvas");
    auto* go = GameObject::Create("Label", &canvas->transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {300, 80};
    auto* label = go->AddComponent<engine::Text>();
    label->text = "Play now";
    label->fontSize = 32;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // Around the centre of a 1920×1080 window: 450 × 120 pixels.
    Build(1920, 1080);
    // Eight characters but seven quads, because the space draws nothing.
    ASSERT_EQ(list.vertices().size(), 7u * 6);
    for (const UiVertex& v : list.vertices()) {
        EXPECT_GE(v.x, 960 - 225);
        EXPECT_LE(v.x, 960 + 225);
        EXPECT_GE(v.y, 540 - 60);
        EXPECT_LE(v.y, 540 + 60);
        EXPECT_EQ(v.r, 50);  // the label's default dark grey
    }
    EXPECT_EQ(list.batches().size(), 1u);
    // Glyph corners sit on whole pixels.
    for (std::size_t i = 0; i < list.vertices().size(); i += 6) {
        EXPECT_FLOAT_EQ(list.vertices()[i + 5].x, std::round(list.vertices()[i + 5].x));
        EXPECT_FLOAT_EQ(list.vertices()[i + 5].y, std::round(list.vertices()[i + 5].y));
    }
}

TEST_F(UiDrawListTest, LabelsRedrawWhenTheirTextOrPlaceChanges) {
    GameObject* canvas = Canvas("Canvas");
    auto* go = GameObject::Create("Label", &canvas->transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {400, 80};
    auto* label = go->AddComponent<engine::Text>();
    label->text = "12";
    Build();
    ASSERT_EQ(list.vertices().size(), 12u);
    // Vertex 0 is a left corner and vertex 2 a right one; the checks below read the label's move
    // and the glyph's width from them.
    const float x = list.vertices()[0].x;

    label->text = "123";  // the wallet bar counting up
    Build();
    EXPECT_EQ(list.vertices().size(), 18u);
    rect->anchoredPosition = {100, 0};
    Build();
    // At this window size 100 units are 100 pixels; the one pixel of slack allows for glyphs
    // snapping to whole pixels.
    EXPECT_NEAR(list.vertices()[0].x, x + 100, 1.0f);
    label->fontSize = 28;
    Build();
    EXPECT_GT(list.vertices()[2].x - list.vertices()[0].x, 0);
    const float wide = list.vertices()[2].x - list.vertices()[0].x;
    label->fontSize = 14;
    Build();
    EXPECT_LT(list.vertices()[2].x - list.vertices()[0].x, wide);
    label->fontStyle = engine::FontStyle::Bold;
    label->text = "";
    Build();
    EXPECT_TRUE(list.vertices().empty());
    // A text of megabytes (a server's dialogue, say) is drawn up to the limit, once reported.
    label->text = std::string(3 * engine::kMaxLaidOutTextBytes, 'x');
    label->fontSize = 4;
    Build();
    Build();
    // One glyph per byte: 65536 letters at six vertices each, 393216 in all, out of the 196608
    // bytes given.
    EXPECT_EQ(list.vertices().size(), 6 * engine::kMaxLaidOutTextBytes);
    EXPECT_EQ(log.Count("Text on Label is 196608 bytes long; only the first 65536 are drawn"), 1);
    // A label destroyed and another made in its place draws its own text.
    engine::DestroyImmediate(go);
    // The new label may be given the freed one's address, so anything remembered about a label by
    // address alone would bring back the old glyphs.
    auto* other = GameObject::Create("Other", &canvas->transform());
    other->AddComponent<engine::RectTransform>()->sizeDelta = {400, 80};
    other->AddComponent<engine::Text>()->text = "1";
    Build();
    EXPECT_EQ(list.vertices().size(), 6u);
}

TEST_F(UiDrawListTest, GlyphsStayRightWhenTheAtlasStartsOverDuringAFrame) {
    engine::GlyphAtlas& atlas = engine::GlyphAtlas::Instance();
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<engine::GlyphQuad> scratch;
    // Each larger size needs glyphs the atlas does not hold yet, so every round takes more room
    // until the page limit is reached. The very wide rectangle keeps the alphabet from wrapping.
    for (int size = 20; static_cast<int>(atlas.pages().size()) < engine::GlyphAtlas::kMaxPages; ++size) {
        engine::TextStyle style;
        style.fontSize = size;
        engine::LayOutText(alphabet, style, engine::Rect{0, 0, 1e6f, 1e3f}, 1.0f, scratch);
    }
    GameObject* canvas = Canvas("Canvas");
    auto* go = GameObject::Create("Big", &canvas->transform());
    go->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* label = go->AddComponent<engine::Text>();
    label->text = alphabet;
    label->fontSize = 180;  // more than the room left: the atlas starts over halfway
    // Read after the atlas was filled, so a higher number can only come from the build below.
    const auto generation = atlas.generation();
    // Glyphs placed before the restart lose their atlas cells within this one call, so their quads
    // have to be made again or they would point at blank pixels or another glyph's.
    Build();
    ASSERT_GT(atlas.generation(), generation);
    // Without a batch the loops below would pass with nothing checked.
    ASSERT_EQ(list.batches().empty(), false);
    // Every glyph quad shows inked atlas pixels of its own page.
    for (const engine::UiBatch& batch : list.batches()) {
        const engine::AtlasPage& page = atlas.pages().at(static_cast<std::size_t>(batch.texture.index));
        for (std::uint32_t i = batch.first; i < batch.first + batch.count; i += 6) {
            // Corners 5 and 1 are the quad's upper left and lower right; times the page size,
            // their u and v give the block of texels the glyph reads.
            const UiVertex& ul = list.vertices()[i + 5];
            const UiVertex& lr = list.vertices()[i + 1];
            int ink = 0;
            for (int y = static_cast<int>(ul.v * page.size); y < static_cast<int>(lr.v * page.size); ++y)
                for (int x = static_cast<int>(ul.u * page.size); x < static_cast<int>(lr.u * page.size); ++x)
                    ink += page.coverage[static_cast<std::size_t>(y) * page.size + x] > 0;
            EXPECT_GT(ink, 0) << "quad " << (i / 6);
        }
    }
}

TEST_F(UiDrawListTest, ScrollContentIsCutToTheViewport) {
    GameObject* canvas = Canvas("Canvas");
    // The view covers canvas y 100 to 200, which is window rows 520 to 620. The content runs from
    // y 0 to 300, so it sticks out by 100 above and below.
    engine::Image* view = Box("ScrollView", *canvas, {100, 100}, {200, 100}, Red(1));
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    engine::Image* content = Box("Content", view->gameObject(), {0, -100}, {200, 300}, Red(2));
    scroll->content = content->rectTransform();
    // Spans canvas y 0 to 100, so it only touches the view's lower edge and is left out
    // altogether.
    Box("Below", content->gameObject(), {0, 0}, {200, 100}, Red(3));
    Box("Shown", content->gameObject(), {20, 120}, {50, 50}, Red(4));
    // Spans canvas y 150 to 250, rows 470 to 570; the view cuts it at row 520, exactly half way.
    engine::Image* across = Box("Across", content->gameObject(), {0, 150}, {200, 100}, Red(5));
    across->sprite = "strip";
    engine::Texture strip;
    strip.width = 1;
    strip.height = 2;
    strip.rgba = {255, 255, 255, 255, 0, 0, 0, 255};
    engine::UiSprites::Provide("strip", strip);
    // A child of the view but not of the content: the cut applies from the content down, so the
    // bar keeps its 300 rows.
    Box("Scrollbar", view->gameObject(), {200, -100}, {10, 300}, Red(6));
    Build();

    std::vector<int> reds;
    for (const engine::UiDrawItem& item : list.items()) {
        float top = 1e9f, bottom = -1e9f;
        for (std::uint32_t i = item.first; i < item.first + item.count; ++i) {
            top = std::min(top, list.vertices()[i].y);
            bottom = std::max(bottom, list.vertices()[i].y);
        }
        const int red = list.vertices()[item.first].r;
        reds.push_back(red);
        if (red == 2) {  // the content itself, cut to the view: window rows 520 to 620
            EXPECT_EQ(top, 520);
            EXPECT_EQ(bottom, 620);
        }
        if (red == 5) {  // its lower half shows, and the texture is cut with it
            EXPECT_EQ(top, 520);
            EXPECT_EQ(bottom, 570);
            float vMin = 1, vMax = 0;
            for (std::uint32_t i = item.first; i < item.first + item.count; ++i) {
                vMin = std::min(vMin, list.vertices()[i].v);
                vMax = std::max(vMax, list.vertices()[i].v);
            }
            // Rows 470 to 570 carry v from 0 to 1, so the cut at row 520 lands on 0.5. If v did
            // not move with the edge, the whole picture would be squeezed into the visible half.
            EXPECT_FLOAT_EQ(vMin, 0.5f);
            EXPECT_FLOAT_EQ(vMax, 1.0f);
        }
        if (red == 6) {
            EXPECT_EQ(bottom - top, 300);  // beside the content: not cut
        }
    }
    EXPECT_EQ(reds, (std::vector<int>{1, 2, 4, 5, 6}));
}

TEST_F(UiDrawListTest, SpritesComeFromResourcesOrAreProvidedAndBreakBatches) {
    // The process id keeps parallel runs apart. Sprites are looked up below the Resources folder
    // by path without the extension.
    const auto dir = std::filesystem::temp_directory_path() / ("uidraw-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Resources" / "Icons");
    std::filesystem::copy_file(std::filesystem::path(ZUNK_SOURCE_DIR) /
                                   "assets/ad_settings/advertisement_settings/icons/zunk_tow_truck.png",
                               dir / "Resources" / "Icons" / "Truck.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::path previous = engine::Application::dataPath();
    engine::Application::SetDataPath(dir);

    GameObject* canvas = Canvas("Canvas");
    Box("Plain", *canvas, {0, 0}, {10, 10}, Red(1));
    Box("Truck", *canvas, {0, 0}, {10, 10}, Red(2))->sprite = "Icons/Truck";
    Box("Plain2", *canvas, {0, 0}, {10, 10}, Red(3));
    Box("Missing", *canvas, {0, 0}, {10, 10}, Red(4))->sprite = "Icons/Nothing";
    engine::Texture made;
    made.width = made.height = 1;
    made.rgba = {1, 2, 3, 4};
    engine::UiSprites::Provide("https://example.test/a.png", made);
    Box("Downloaded", *canvas, {0, 0}, {10, 10}, Red(5))->sprite = "https://example.test/a.png";
    Build();
    // The second build meets the missing sprite again, yet the log may name it only once.
    Build();

    // Plain boxes share the atlas texture and each sprite has its own: Plain, Truck, then Plain2
    // and Missing together, then Downloaded.
    ASSERT_EQ(list.batches().size(), 4u);
    const int truck = engine::UiSprites::Resolve("Icons/Truck");
    ASSERT_NE(truck, engine::UiSprites::kNone);
    EXPECT_GT(engine::UiSprites::TextureAt(truck).width, 0);
    EXPECT_EQ(list.batches()[1].texture, (engine::UiTexture{engine::UiTexture::Kind::Sprite, truck}));
    EXPECT_EQ(list.batches()[2].count, 12u);  // two plain boxes, the missing sprite drawn plain
    EXPECT_EQ(list.batches()[3].texture.index, engine::UiSprites::Resolve("https://example.test/a.png"));
    EXPECT_EQ(log.Count("UI sprite Icons/Nothing not found among the resources"), 1);

    // Pixels that do not match the size never reach a renderer.
    engine::Texture shortOne;
    shortOne.width = shortOne.height = 4;
    // A 4x4 picture needs 4 × 4 × 4 = 64 bytes and gets 8. The refusal leaves the earlier 1x1
    // picture in place and applies to the new name too, which makes two log lines.
    shortOne.rgba.assign(8, 0);
    engine::UiSprites::Provide("https://example.test/a.png", shortOne);
    engine::UiSprites::Provide("short", shortOne);
    EXPECT_EQ(engine::UiSprites::TextureAt(engine::UiSprites::Resolve("https://example.test/a.png")).width,
              1);
    EXPECT_EQ(log.Count("a 4x4 picture with 8 bytes of pixels is refused"), 2);

    engine::Application::SetDataPath(previous);
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The alpha the pointer sees through comes from the picture as loaded, top row first; a picture
// not loaded lets the whole rectangle take the pointer, so a headless run hits as it always did.
TEST(UiSpritesAlpha, ReadsTheLoadedPictureAndNeverLoadsOne) {
    engine::UiSprites::Reset();
    engine::Texture picture;  // left column clear, right opaque; the bottom row all clear
    picture.width = 2;
    picture.height = 2;
    // Four bytes a pixel: clear and opaque on top, two clear ones below. The lookup's y runs
    // upwards, so 0.75 reads the top row and 0.25 the bottom one.
    picture.rgba = {0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0};
    engine::UiSprites::Provide("half", picture);
    EXPECT_EQ(engine::UiSprites::LoadedAlphaAt("half", {0.25f, 0.75f}), 0.0f);
    EXPECT_EQ(engine::UiSprites::LoadedAlphaAt("half", {0.75f, 0.75f}), 1.0f);
    EXPECT_EQ(engine::UiSprites::LoadedAlphaAt("half", {0.75f, 0.25f}), 0.0f);
    EXPECT_EQ(engine::UiSprites::LoadedAlphaAt("half", {2.0f, -1.0f}), 0.0f) << "held inside the picture";
    // No value is not the same as alpha 0: it lets the caller tell a picture that is not loaded
    // from a clear pixel.
    EXPECT_EQ(engine::UiSprites::LoadedAlphaAt("never-loaded", {0.5f, 0.5f}), std::nullopt);
    engine::UiSprites::Reset();
}

}  // namespace
