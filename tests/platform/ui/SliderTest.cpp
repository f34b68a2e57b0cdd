/*
 * Checks the slider's rules from several sides: the value is clamped to the range, rounded when
 * whole numbers are asked for, and reported through onValueChanged when it really changes. Setting
 * it by property or by field name must end in the same result. The last test follows the value
 * into the anchors of the fill and handle rectangles.
 */
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <limits>

#include "UiTestSupport.h"

using namespace engine;

namespace {

class SliderTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        slider = GameObject::Create("Volume")->AddComponent<Slider>();
        slider->onValueChanged.AddListener([this](float v) { seen.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> seen;
};

TEST_F(SliderTest, ValueStaysInRangeAndWholeWhenAsked) {
    struct Case {
        float min, max;
        bool whole;
        const char* input;
        float want;
    };
    // Halves round away from zero, so -2.5 becomes -3. When rounding leaves the range, the nearest
    // whole number inside is taken: 2.5 would go to 3, above the limit, so the answer is 2.
    const Case cases[] = {
        {0, 1, false, "0.25", 0.25f},
        {0, 1, false, "1.5", 1.0f},
        {0, 1, false, "-2", 0.0f},
        {0, 10, true, "3.4", 3.0f},
        {0, 10, true, "3.6", 4.0f},
        {0, 10, true, "12", 10.0f},
        {-5, 5, true, "-2.5", -3.0f},
        {0.5f, 2.5f, true, "2.4", 2.0f},
        {0.5f, 2.5f, true, "0.6", 1.0f},
        {0.5f, 2.5f, true, "2.5", 2.0f},
        {0.2f, 0.8f, true, "0.5", 0.5f},  // no whole number inside: clamped
                                          // only
        {10, 0, false, "15", 10.0f},
        {10, 0, false, "-1", 0.0f},  // a reversed range still bounds it
    };
    const TypeInfo& type = Slider::StaticType();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " in " + FormatFloat(c.min) + ".." + FormatFloat(c.max) +
                     (c.whole ? " whole" : ""));
        // In table order, as a content file sets them.
        ASSERT_TRUE(type.FindField("minValue")->set(slider, FormatFloat(c.min)));
        ASSERT_TRUE(type.FindField("maxValue")->set(slider, FormatFloat(c.max)));
        ASSERT_TRUE(type.FindField("wholeNumbers")->set(slider, c.whole ? "true" : "false"));
        ASSERT_TRUE(type.FindField("value")->set(slider, c.input));
        EXPECT_FLOAT_EQ(slider->value, c.want) << "by name";
        // Moves the value off the by-name result wherever the two differ, so the property setter
        // has to do the work again.
        slider->SetValueWithoutNotify(c.min);
        slider->value = std::strtof(c.input, nullptr);
        EXPECT_FLOAT_EQ(slider->value, c.want) << "in code";
        EXPECT_EQ(type.FindField("value")->get(slider), FormatFloat(c.want));
    }
}

TEST_F(SliderTest, NotifiesOnlyRealChanges) {
    slider->maxValue = 10.0f;
    slider->value = 4.0f;
    slider->value = 4.0f;
    slider->value = 25.0f;  // clamped to 10
    slider->value = 30.0f;  // still 10: nothing new
    slider->SetValueWithoutNotify(2.0f);
    EXPECT_EQ(seen, (std::vector<float>{4.0f, 10.0f}));

    // A narrower range or rounding re-clamps the value and says so.
    slider->value = 7.5f;
    // 7.5 is over the new maximum and drops to 5. Further down, 2.5 rounds up to 3 and the minimum
    // of 4 lifts that to 4.
    slider->maxValue = 5.0f;
    EXPECT_FLOAT_EQ(slider->value, 5.0f);
    slider->value = 2.5f;
    slider->wholeNumbers = true;
    EXPECT_FLOAT_EQ(slider->value, 3.0f);
    slider->minValue = 4.0f;
    EXPECT_FLOAT_EQ(slider->value, 4.0f);
    EXPECT_EQ(seen, (std::vector<float>{4.0f, 10.0f, 7.5f, 5.0f, 2.5f, 3.0f, 4.0f}));

    // Non-finite input is refused, not clamped: infinity would otherwise have ended at the maximum
    // of 5. Each refusal logs one error and leaves the old number.
    slider->value = std::numeric_limits<float>::infinity();
    slider->maxValue = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(slider->value, 4.0f);
    EXPECT_FLOAT_EQ(slider->maxValue, 5.0f);
    EXPECT_EQ(log.CountErrors(), 2);
}

TEST_F(SliderTest, NormalizedValueAndVisuals) {
    auto* track = GameObject::Create("Track", &slider->transform());
    track->AddComponent<RectTransform>();
    auto* fill = GameObject::Create("Fill", &track->transform())->AddComponent<RectTransform>();
    auto* handle = GameObject::Create("Handle", &track->transform())->AddComponent<RectTransform>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 10.0f;
    slider->maxValue = 20.0f;
    // (12.5 - 10) / (20 - 10) = 0.25: the fill stretches from 0 to there and the handle's two x
    // anchors meet on it.
    slider->value = 12.5f;
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_EQ(fill->anchorMin, Vector2(0.0f, 0.0f));
    EXPECT_EQ(fill->anchorMax, Vector2(0.25f, 1.0f));
    EXPECT_EQ(handle->anchorMin, Vector2(0.25f, 0.0f));
    EXPECT_EQ(handle->anchorMax, Vector2(0.25f, 1.0f));

    slider->direction = SliderDirection::TopToBottom;
    // 0.75 of the way from 10 to 20 is 17.5. Measured down from the top, that is 1 - 0.75 = 0.25
    // on the y axis, and x goes back to the full width.
    slider->SetNormalizedValue(0.75f);
    EXPECT_FLOAT_EQ(slider->value, 17.5f);
    EXPECT_EQ(fill->anchorMin, Vector2(0.0f, 0.25f)) << "reversed: filled from the top";
    EXPECT_EQ(fill->anchorMax, Vector2(1.0f, 1.0f));
    EXPECT_EQ(handle->anchorMin, Vector2(0.0f, 0.25f));

    EXPECT_EQ(CallMethod(*slider, "normalizedValue").value, "0.75");
    // The input is held to 0..1, so 2 means the maximum.
    EXPECT_TRUE(CallMethod(*slider, "SetNormalizedValue", "2").ok);
    EXPECT_FLOAT_EQ(slider->value, 20.0f);
    // Minimum and maximum are both 10 now, where the plain formula would divide by zero.
    slider->maxValue = 10.0f;
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f) << "an empty range reads as 0";
}

}  // namespace
