#include "platform/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;

namespace {

// A 200x200 viewport at (100, 100) on the canvas showing a list 300 wide and 600 tall whose
// top edge is anchored to the viewport's top.
class ScrollRectTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* canvas = MakeCanvas("Canvas");
        auto* view = MakeRect("View", canvas, {100, 100}, {200, 200});
        scroll = view->gameObject().AddComponent<ScrollRect>();
        list = GameObject::Create("List", &view->transform())->AddComponent<RectTransform>();
        list->anchorMin = list->anchorMax = {0.0f, 1.0f};
        list->pivot = {0.0f, 1.0f};
        list->sizeDelta = {300, 600};
        scroll->content = list;
        scroll->onValueChanged.AddListener([this](Vector2 p) { seen.push_back(p); });
    }
    Rect ListRect() const { return list->GetCanvasRect(); }

    ScrollRect* scroll = nullptr;
    RectTransform* list = nullptr;
    std::vector<Vector2> seen;
};

TEST_F(ScrollRectTest, PositionPlacesTheContentAndIsClamped) {
    struct Case {
        Vector2 set, want;
        float left, bottom;  // the list's lower left corner on the canvas
    };
    const Case cases[] = {
        {{0, 1}, {0, 1}, 100, -300},      // top left: tops aligned
        {{0, 0}, {0, 0}, 100, 100},       // bottom: bottoms aligned
        {{1, 0.5f}, {1, 0.5f}, 0, -100},  // right edge and the middle
        {{1.5f, -2}, {1, 0}, 0, 100},     // clamped
    };
    for (const Case& c : cases) {
        scroll->normalizedPosition = c.set;
        EXPECT_EQ(scroll->normalizedPosition.get(), c.want) << ToString(c.set);
        EXPECT_FLOAT_EQ(ListRect().x, c.left) << ToString(c.set);
        EXPECT_FLOAT_EQ(ListRect().y, c.bottom) << ToString(c.set);
    }
    rt.Step();  // LateUpdate keeps it where it is
    EXPECT_FLOAT_EQ(ListRect().y, 100.0f);
    EXPECT_EQ(seen, (std::vector<Vector2>{{0, 0}, {1, 0.5f}, {1, 0}}))
        << "setting the same position is no change";

    ASSERT_TRUE(ScrollRect::StaticType().FindField("normalizedPosition")->set(scroll, "(0, 2)"));
    EXPECT_EQ(scroll->normalizedPosition.get(), Vector2(0, 1));
    EXPECT_FLOAT_EQ(ListRect().y, -300.0f);
}

TEST_F(ScrollRectTest, WheelScrollsTheAxesThatScrollAndStopsAtTheEnds) {
    scroll->normalizedPosition = {0, 1};
    seen.clear();
    scroll->horizontal = false;
    scroll->Scroll({1, -1});  // down one step, and right, which this list doesn't do
    EXPECT_FLOAT_EQ(ListRect().x, 100.0f);
    EXPECT_FLOAT_EQ(ListRect().y, -280.0f) << "20 units per step";
    EXPECT_FLOAT_EQ(scroll->normalizedPosition->y, 0.95f);
    scroll->Scroll({0, -100});
    EXPECT_FLOAT_EQ(ListRect().y, 100.0f) << "the bottom is as far as it goes";
    EXPECT_EQ(scroll->normalizedPosition.get(), Vector2(0, 0));
    EXPECT_TRUE(CallMethod(*scroll, "Scroll", "(0, 1)").ok);
    EXPECT_FLOAT_EQ(ListRect().y, 80.0f);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ScrollRectTest, TheContentIsTheTruth) {
    scroll->normalizedPosition = {0, 1};
    // Moving the content directly moves the position with it, within bounds.
    list->anchoredPosition.y = 200;
    rt.Step();
    EXPECT_FLOAT_EQ(scroll->normalizedPosition->y, 0.5f);
    list->anchoredPosition.y = 1000;
    rt.Step();
    EXPECT_FLOAT_EQ(ListRect().y, 100.0f) << "pulled back inside";
    EXPECT_FLOAT_EQ(scroll->normalizedPosition->y, 0.0f);

    // A list that grows at the bottom keeps its top where it is.
    scroll->normalizedPosition = {0, 1};
    list->sizeDelta.y = 1000;
    rt.Step();
    EXPECT_FLOAT_EQ(ListRect().yMax(), 300.0f);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition->y, 1.0f);

    // Shorter than the view: it sits where the position points (the top).
    list->sizeDelta.y = 50;
    rt.Step();
    EXPECT_FLOAT_EQ(ListRect().yMax(), 300.0f);
}

TEST(ScrollRectAlone, APositionSetBeforeTheContentIsAppliedOnceItIsThere) {
    Runtime rt;
    auto* view = GameObject::Create("View");
    auto* viewRect = view->AddComponent<RectTransform>();
    viewRect->anchorMin = viewRect->anchorMax = viewRect->pivot = {0, 0};
    viewRect->sizeDelta = {100, 100};
    auto* scroll = view->AddComponent<ScrollRect>();
    ASSERT_TRUE(ScrollRect::StaticType().FindField("normalizedPosition")->set(scroll, "(0, 0)"));
    auto* content = GameObject::Create("Content", &view->transform())->AddComponent<RectTransform>();
    content->anchorMin = content->anchorMax = content->pivot = {0, 1};
    content->sizeDelta = {100, 400};
    scroll->content = content;
    rt.Step();
    EXPECT_FLOAT_EQ(content->GetCanvasRect().y, 0.0f) << "scrolled to the bottom as asked";
    EXPECT_EQ(scroll->normalizedPosition.get(), Vector2(0, 0));
}

}  // namespace
