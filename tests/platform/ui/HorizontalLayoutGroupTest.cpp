/*
 * Checks where a HorizontalLayoutGroup puts its children and how wide and high it makes them. The
 * fixture builds one padded row; AddChild fills it and PlacedOf reads positions back from the
 * row's upper left corner. The table of cases calls LayoutNow directly, while the sibling order
 * test lets a frame do the layout. The remaining test covers the padding's text form and a group
 * that has no RectTransform.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/LayoutElement.h"

using namespace engine;

namespace {

// A 400x100 row at (100, 100) on the canvas with padding left/right 10, top/bottom 5, spacing 10.
class HorizontalLayoutGroupTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* canvas = MakeCanvas("Canvas");
        row = MakeRect("Row", canvas, {100, 100}, {400, 100});
        group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
        // Padding leaves an inner area of 380 by 90. Each gap between children takes another 10 of
        // the width, so two children share 370 and three share 360.
        group->padding = RectOffset{10, 10, 5, 5};
        group->spacing = 10;
    }

    struct Child {
        Vector2 size;
        // A negative value means not set. AddChild adds a LayoutElement when at least one of the
        // three is zero or more.
        float minWidth = -1, preferredWidth = -1, flexibleWidth = -1;
    };
    RectTransform* AddChild(const std::string& name, const Child& c) {
        auto* go = GameObject::Create(name, &row->gameObject().transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = c.size;
        if (c.minWidth >= 0 || c.preferredWidth >= 0 || c.flexibleWidth >= 0) {
            auto* le = go->AddComponent<LayoutElement>();
            le->minWidth = c.minWidth;
            le->preferredWidth = c.preferredWidth;
            le->flexibleWidth = c.flexibleWidth;
        }
        return rt;
    }
    // Left and top from the row's upper left corner, then width and height.
    struct Placed {
        float left, top, width, height;
    };
    Placed PlacedOf(const RectTransform& child) const {
        Rect r = child.GetCanvasRect();
        Rect g = row->GetCanvasRect();
        // Canvas y grows upwards, so the distance from the top is the difference of the two upper
        // edges. The row's is 200; a child whose upper edge is at 195 gets top 5.
        return {r.x - g.x, g.yMax() - r.yMax(), r.width, r.height};
    }

    RectTransform* row = nullptr;
    HorizontalLayoutGroup* group = nullptr;
};

TEST_F(HorizontalLayoutGroupTest, PlacesChildrenInARow) {
    struct Case {
        const char* label;
        // Control lets the group set the child's size; without it the child keeps its sizeDelta
        // and is just positioned. Expand hands spare room to the children's slots, which resizes
        // the child itself only if control is on too.
        bool controlWidth, controlHeight, expandWidth, expandHeight;
        TextAnchor alignment;
        // When the width is controlled, a child without a LayoutElement brings no width of its
        // own: a, b, a each get 360 / 3 = 120 despite sizes of 50 and 80.
        std::vector<Child> children;
        std::vector<Placed> want;
    };
    // Uncontrolled, a and b with their gap take 140 of 380 and leave 240. Centred, the row starts
    // at 10 + 120 = 130 and a's top is 5 + (90 - 30) / 2 = 35. Expanded, each slot gains 120:
    // slots of 170 and 200, the second starting at 190. LowerRight then puts a at 10 + 170 - 50 =
    // 130 and b at 190 + 200 - 80 = 310.
    const Child a{{50, 30}}, b{{80, 40}};
    // Preferred widths of 300 + 300 do not fit 370, so the 270 above the minimum of 100 is split
    // evenly: 50 + 135 = 185 each. With flexible shares 1 and 3, the 270 left after two preferred
    // 50s is split into 67.5 and 202.5, giving 117.5 and 252.5; the second child starts at 10 +
    // 117.5 + 10 = 137.5.
    const Case cases[] = {
        {"controlled and expanded: equal shares",
         true,
         true,
         true,
         true,
         TextAnchor::UpperLeft,
         {a, b, a},
         {{10, 5, 120, 90}, {140, 5, 120, 90}, {270, 5, 120, 90}}},
        {"own sizes, packed left",
         false,
         false,
         false,
         false,
         TextAnchor::UpperLeft,
         {a, b},
         {{10, 5, 50, 30}, {70, 5, 80, 40}}},
        {"own sizes, row centred",
         false,
         false,
         false,
         false,
         TextAnchor::MiddleCenter,
         {a, b},
         {{130, 35, 50, 30}, {190, 30, 80, 40}}},
        {"own sizes in widened slots",
         false,
         false,
         true,
         false,
         TextAnchor::UpperLeft,
         {a, b},
         {{10, 5, 50, 30}, {190, 5, 80, 40}}},
        {"own sizes at the far end of widened slots",
         false,
         false,
         true,
         false,
         TextAnchor::LowerRight,
         {a, b},
         {{130, 65, 50, 30}, {310, 55, 80, 40}}},
        {"preferred widths from layout elements",
         true,
         false,
         false,
         false,
         TextAnchor::UpperLeft,
         {Child{{50, 30}, -1, 100}, Child{{80, 40}, -1, 60}},
         {{10, 5, 100, 30}, {120, 5, 60, 40}}},
        {"too narrow: shrunk towards the minimum",
         true,
         false,
         false,
         false,
         TextAnchor::UpperLeft,
         {Child{{50, 30}, 50, 300}, Child{{80, 40}, 50, 300}},
         {{10, 5, 185, 30}, {205, 5, 185, 40}}},
        {"spare room by flexible shares",
         true,
         false,
         false,
         false,
         TextAnchor::UpperLeft,
         {Child{{50, 30}, -1, 50, 1}, Child{{80, 40}, -1, 50, 3}},
         {{10, 5, 117.5f, 30}, {137.5f, 5, 252.5f, 40}}},
        {"controlled height fills the padded row",
         false,
         true,
         false,
         true,
         TextAnchor::UpperLeft,
         {a},
         {{10, 5, 50, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The loop walks a copy of the child list, because DestroyImmediate takes each child out
        // of the real one while it runs.
        for (Transform* t : std::vector<Transform*>(row->transform().children()))
            DestroyImmediate(&t->gameObject());
        // The group is reused, so every case sets all five options and none leaks into the next.
        group->childControlWidth = c.controlWidth;
        group->childControlHeight = c.controlHeight;
        group->childForceExpandWidth = c.expandWidth;
        group->childForceExpandHeight = c.expandHeight;
        group->childAlignment = c.alignment;
        std::vector<RectTransform*> children;
        for (std::size_t i = 0; i < c.children.size(); ++i)
            children.push_back(AddChild("Item" + std::to_string(i), c.children[i]));
        group->LayoutNow();
        for (std::size_t i = 0; i < children.size(); ++i) {
            Placed got = PlacedOf(*children[i]);
            EXPECT_FLOAT_EQ(got.left, c.want[i].left) << "item " << i;
            EXPECT_FLOAT_EQ(got.top, c.want[i].top) << "item " << i;
            EXPECT_FLOAT_EQ(got.width, c.want[i].width) << "item " << i;
            EXPECT_FLOAT_EQ(got.height, c.want[i].height) << "item " << i;
        }
        // The group's own output is now its input. A layout that added to earlier positions or
        // sizes would drift here, and the last child would show it since it follows all the
        // others.
        group->LayoutNow();
        EXPECT_FLOAT_EQ(PlacedOf(*children.back()).left, c.want.back().left)
            << "laying out again changes nothing";
    }
}

TEST_F(HorizontalLayoutGroupTest, OnlyActiveChildrenInSiblingOrderEveryFrame) {
    group->childControlWidth = group->childForceExpandWidth = true;
    auto* first = AddChild("First", {{10, 10}});
    auto* hidden = AddChild("Hidden", {{10, 10}});
    auto* floating = AddChild("Floating", {{10, 10}});
    floating->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    // A position the layout would not choose, so any interference shows.
    floating->anchoredPosition = {3, 4};
    auto* last = AddChild("Last", {{10, 10}});
    hidden->gameObject().SetActive(false);
    rt.Step();  // LateUpdate lays out
    EXPECT_FLOAT_EQ(PlacedOf(*first).left, 10.0f);
    // 370 / 2 = 185 each, so the second child starts at 10 + 185 + 10 = 205. The inactive and the
    // ignored child take neither width nor a gap.
    EXPECT_FLOAT_EQ(PlacedOf(*last).left, 205.0f) << "two children share the row";
    EXPECT_FLOAT_EQ(PlacedOf(*last).width, 185.0f);
    EXPECT_EQ(floating->anchoredPosition, Vector2(3, 4)) << "ignoreLayout leaves it alone";

    // The order is now Last, First, Hidden. Three active children get 120 each and start at 10,
    // 140 and 270.
    last->transform().SetSiblingIndex(0);
    hidden->gameObject().SetActive(true);
    rt.Step();
    EXPECT_FLOAT_EQ(PlacedOf(*last).left, 10.0f);
    EXPECT_FLOAT_EQ(PlacedOf(*first).left, 140.0f);
    EXPECT_FLOAT_EQ(PlacedOf(*hidden).left, 270.0f);
}

TEST_F(HorizontalLayoutGroupTest, PaddingTextFormAndAGroupWithoutARect) {
    const FieldInfo* padding = HorizontalLayoutGroup::StaticType().FindField("padding");
    ASSERT_TRUE(padding->set(group, "(1, 2, 3, 4)"));
    EXPECT_EQ(group->padding, (RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(padding->get(group), "(1, 2, 3, 4)");
    // Three numbers or a fraction are refused as a whole: set returns false and the earlier
    // padding stays.
    EXPECT_FALSE(padding->set(group, "(1, 2, 3)"));
    EXPECT_FALSE(padding->set(group, "(1, 2, 3, 4.5)"));
    EXPECT_EQ(group->padding, (RectOffset{1, 2, 3, 4}));

    auto* loose = GameObject::Create("Loose")->AddComponent<HorizontalLayoutGroup>();
    // The child does have a RectTransform, so the missing rect on the group itself is what stops
    // the layout.
    GameObject::Create("Item", &loose->transform())->AddComponent<RectTransform>();
    rt.RunFrames(3);
    EXPECT_EQ(log.Count("HorizontalLayoutGroup on Loose has no RectTransform to lay out in"), 1)
        << "said once, not every frame";
}

}  // namespace
