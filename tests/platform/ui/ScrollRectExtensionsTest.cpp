#include "platform/ui/ScrollRectExtensions.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollRect.h"

using namespace engine;

namespace {

class ScrollRectExtensionsTest : public uitest::UiTest {};

// A horizontal strip of level buttons laid out by a layout group that has not run yet.
TEST_F(ScrollRectExtensionsTest, SnapBringsAChildToTheContentsPlaceOnScrollingAxesOnly) {
    auto* canvas = MakeCanvas("Canvas");
    auto* view = MakeRect("View", canvas, {100, 100}, {400, 200});
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->vertical = false;
    auto* content = MakeRect("Content", &view->gameObject(), {0, 0}, {1000, 200});
    auto* row = content->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->childControlWidth = false;
    row->childForceExpandWidth = false;
    scroll->content = content;
    RectTransform* third = nullptr;
    for (int i = 0; i < 5; ++i) {
        RectTransform* item =
            MakeRect("Level" + std::to_string(i), &content->gameObject(), {0, 0}, {200, 200});
        if (i == 2) third = item;
    }
    content->anchoredPosition = {0, 37};
    const Vector2 result = ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(*scroll, *third);
    // Laid out first: the third item's lower left is 400 to the right of the content's.
    EXPECT_FLOAT_EQ(result.x, -400.0f);
    EXPECT_FLOAT_EQ(result.y, 37.0f) << "the axis that does not scroll keeps its place";
    EXPECT_EQ(content->anchoredPosition, result);
    EXPECT_FLOAT_EQ(third->GetCanvasRect().x, content->GetCanvasRect().x + 400.0f);

    // Asked again from there, the answer is the same place.
    EXPECT_FLOAT_EQ(ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(*scroll, *third).x, -400.0f);

    scroll->content.reset();
    log.Clear();
    EXPECT_EQ(ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(*scroll, *third), Vector2(0.0f));
    EXPECT_EQ(log.CountErrors(), 1);
}

TEST_F(ScrollRectExtensionsTest, ImageAlphaThresholdLetsThePointerThroughClearPixels) {
    auto* canvas = MakeCanvas("Canvas");
    Image* back = MakeFullPanel("Back", canvas);
    auto* round = MakeRect("Round", canvas, {100, 100}, {100, 100})->gameObject().AddComponent<Image>();
    round->sprite = "round_button";
    // Opaque in the left half of the sprite only.
    Image::SetSpriteAlphaSource([](const std::string& sprite, Vector2 uv) -> std::optional<float> {
        if (sprite != "round_button") return std::nullopt;
        return uv.x < 0.5f ? 1.0f : 0.2f;
    });
    struct Case {
        float threshold;
        Vector2 point;
        bool hitsRound;
    };
    const Case cases[] = {
        {0.0f, {175, 150}, true},   // no threshold: the whole rectangle
        {0.5f, {125, 150}, true},   // opaque pixel
        {0.5f, {175, 150}, false},  // clear pixel: through to the back
        {1.5f, {125, 150}, false},  // above 1: nothing takes it
    };
    for (const Case& c : cases) {
        round->alphaHitTestMinimumThreshold = c.threshold;
        Graphic* hit = EventSystem::Raycast(c.point);
        EXPECT_EQ(hit, c.hitsRound ? static_cast<Graphic*>(round) : back) << c.threshold;
    }
    round->alphaHitTestMinimumThreshold = 0.5f;
    round->sprite = "not_loaded";
    EXPECT_EQ(EventSystem::Raycast({175, 150}), round) << "unknown pixels take the pointer";
    Image::SetSpriteAlphaSource(nullptr);
}

}  // namespace
