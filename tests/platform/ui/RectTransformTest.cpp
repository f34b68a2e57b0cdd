/*
 * Pins down how a rectangle's anchors, pivot, position and size delta turn into a place on the
 * canvas, with the origin at the lower left. The tests build a small tree under a root canvas, set
 * the layout fields in code or through the reflected type, and read GetCanvasRect back at once,
 * with no frame stepped in between. Single boxes, nested rectangles, canvases inside canvases and
 * the edge rules of Rect each have their own test.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Canvas.h"

using namespace engine;

namespace {

class RectTransformTest : public uitest::UiTest {};

// EXPECT_FLOAT_EQ allows four units in the last place. The label names the failing case, since one
// test checks many rectangles.
void ExpectRect(const Rect& got, const Rect& want, const std::string& label) {
    EXPECT_FLOAT_EQ(got.x, want.x) << label;
    EXPECT_FLOAT_EQ(got.y, want.y) << label;
    EXPECT_FLOAT_EQ(got.width, want.width) << label;
    EXPECT_FLOAT_EQ(got.height, want.height) << label;
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectInTheCanvas) {
    struct Case {
        const char* label;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect want;
    };
    const Case cases[] = {
        {"defaults: centred 100x100",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {590, 310, 100, 100}},
        {"pivot at the lower left sits on the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {640, 360, 100, 100}},
        {"stretched fills the canvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        {"stretched less a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 680}},
        {"stretched, moved", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, -5}, {0, 0}, {5, -5, 1280, 720}},
        {"upper left corner, pivot there", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 50}, {10, 660, 200, 50}},
        {"lower right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {100, 40}, {1175, 5, 100, 40}},
        {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}},
        {"right half, stretched pivot offset", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {640, 0, 640, 720}},
        {"anchor span with the pivot off centre",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0.25f, 0.5f},
         {0, 0},
         {-40, 60},
         {330, 330, 600, 60}},
    };
    auto* canvas = MakeCanvas("Canvas");
    auto* go = GameObject::Create("Box", &canvas->transform());
    auto* box = go->AddComponent<RectTransform>();
    // One box serves every case, so each row sets all five fields or it would inherit the row
    // before. The size is the anchor span plus sizeDelta, and the pivot point is its share of the
    // span plus anchoredPosition. In the last row the anchors span 320 to 960, the width is 640 -
    // 40 = 600, the pivot lies at 320 + 0.25 × 640 = 480 and the left edge at 480 - 0.25 × 600 =
    // 330.
    for (const Case& c : cases) {
        box->anchorMin = c.anchorMin;
        box->anchorMax = c.anchorMax;
        box->pivot = c.pivot;
        box->anchoredPosition = c.anchoredPosition;
        box->sizeDelta = c.sizeDelta;
        ExpectRect(box->GetCanvasRect(), c.want, c.label);
        Rect local = box->rect();
        // Width 600 with pivot 0.25 gives a local x of -150, wherever the anchors put the box.
        EXPECT_FLOAT_EQ(local.x, -c.want.width * c.pivot.x) << c.label << ": local rect is around the pivot";
        EXPECT_FLOAT_EQ(local.y, -c.want.height * c.pivot.y) << c.label;
    }
}

TEST_F(RectTransformTest, NestedRectsFollowTheirParent) {
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = MakeRect("Panel", canvas, {100, 50}, {400, 200});
    auto* child = GameObject::Create("Child", &panel->transform())->AddComponent<RectTransform>();
    child->StretchToParent();
    ExpectRect(child->GetCanvasRect(), {100, 50, 400, 200}, "stretched child covers its parent");

    child->anchorMin = {0.5f, 0.0f};
    child->anchorMax = {1.0f, 1.0f};
    // Offsets are measured from the anchor corners, so the anchors are set first. The right half
    // spans 300 to 500 by 50 to 250 on the canvas; 10 off each side leaves 180 by 180 at (310,
    // 60).
    child->SetOffsetMin({10, 10});
    child->SetOffsetMax({-10, -10});
    ExpectRect(child->GetCanvasRect(), {310, 60, 180, 180}, "right half less a 10 margin");

    // The inset also puts the anchors back to the full parent: 400 - 10 - 20 = 370 wide and 200 -
    // 30 - 40 = 130 tall.
    child->StretchToParentInset(10, 20, 30, 40);
    ExpectRect(child->GetCanvasRect(), {110, 90, 370, 130}, "inset left 10, right 20, top 30, bottom 40");

    child->anchorMin = child->anchorMax = {0.5f, 0.5f};
    child->SetSizeWithCurrentAnchors({60, 30});
    EXPECT_FLOAT_EQ(child->GetCanvasRect().width, 60.0f);
    EXPECT_FLOAT_EQ(child->GetCanvasRect().height, 30.0f);

    panel->anchoredPosition = {0, 0};
    ExpectRect(child->parentRect(), {0, 0, 400, 200}, "the parent moved, the child's frame with it");
}

TEST_F(RectTransformTest, CanvasRootCoversTheReferenceResolution) {
    auto* canvasGo = MakeCanvas("Wide", 0, {1920, 1080});
    auto* own = canvasGo->GetComponent<RectTransform>();
    own->anchorMin = own->anchorMax = {0.5f, 0.5f};
    own->sizeDelta = {10, 10};
    ExpectRect(own->GetCanvasRect(), {0, 0, 1920, 1080}, "a root canvas ignores its own anchors");

    // A plain object between a canvas and a rectangle passes the canvas area through.
    auto* holder = GameObject::Create("Holder", &canvasGo->transform());
    auto* child = GameObject::Create("Child", &holder->transform())->AddComponent<RectTransform>();
    child->StretchToParent();
    ExpectRect(child->GetCanvasRect(), {0, 0, 1920, 1080}, "through a plain object");
    EXPECT_EQ(child->canvas(), canvasGo->GetComponent<Canvas>());

    // A nested canvas is laid out like any rectangle, inside its root's space.
    auto* inner = MakeRect("Inner", canvasGo, {100, 100}, {300, 200});
    auto* innerCanvas = inner->gameObject().AddComponent<Canvas>();
    EXPECT_FALSE(innerCanvas->isRootCanvas());
    EXPECT_EQ(innerCanvas->rootCanvas(), canvasGo->GetComponent<Canvas>());
    ExpectRect(innerCanvas->GetCanvasRect(), {100, 100, 300, 200}, "nested canvas");
}

TEST_F(RectTransformTest, RectFieldsSetByName) {
    auto* canvas = MakeCanvas("Canvas");
    auto* box = GameObject::Create("Box", &canvas->transform())->AddComponent<RectTransform>();
    // Fields are found by name and take their values as text; the setter's answer tells whether
    // the text was accepted.
    const TypeInfo& type = RectTransform::StaticType();
    ASSERT_TRUE(type.FindField("anchorMin")->set(box, "(0, 0)"));
    ASSERT_TRUE(type.FindField("anchorMax")->set(box, "(1, 0)"));
    ASSERT_TRUE(type.FindField("pivot")->set(box, "(0.5, 0)"));
    ASSERT_TRUE(type.FindField("sizeDelta")->set(box, "(0, 64)"));
    ASSERT_TRUE(type.FindField("anchoredPosition")->set(box, "(0, 8)"));
    ExpectRect(box->GetCanvasRect(), {0, 8, 1280, 64}, "bottom bar by name");
    EXPECT_EQ(type.FindField("sizeDelta")->get(box), "(0, 64)");
    EXPECT_FALSE(type.FindField("pivot")->set(box, "(0.5)"));
    EXPECT_TRUE(CallMethod(*box, "StretchToParent").ok);
    ExpectRect(box->GetCanvasRect(), {0, 0, 1280, 720}, "StretchToParent by name");
}

TEST(RectTest, ContainsTakesTheLowerAndLeftEdgesOnly) {
    const Rect r{10, 20, 100, 50};
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The range is half open, x from 10 up to but not including 110 and y from 20 up to 70, so two
    // boxes that share an edge never both claim a point on it.
    for (Case c : {Case{{10, 20}, true}, Case{{109.99f, 69.99f}, true}, Case{{110, 40}, false},
                   Case{{50, 70}, false}, Case{{9.99f, 40}, false}, Case{{50, 19.99f}, false}})
        EXPECT_EQ(r.Contains(c.p), c.inside) << ToString(c.p);
    EXPECT_FALSE((Rect{0, 0, 0, 10}).Contains({0, 5})) << "an empty rect contains nothing";
    EXPECT_FALSE((Rect{0, 0, -10, 10}).Contains({-5, 5})) << "nor does an inverted one";
    EXPECT_EQ((Rect{10, 20, 100, 50}).center(), Vector2(60, 45));
}

}  // namespace
