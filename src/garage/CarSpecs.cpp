/*
 * Shows the chosen vehicle's ratings by copying one row of a fixed table into the bars and their
 * texts.
 */
#include "garage/CarSpecs.h"

#include <array>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Math.h"

namespace zunk {
namespace {

using Bars = std::array<float, 4>;

// The row is the vehicle number, and the columns run from `first` to `fourth`. A vehicle numbered
// 10 would need an eleventh row and a larger array size; without them updateSpecs returns early
// and the previous bars stay.
constexpr std::array<Bars, 10> kSpecs = {{
    {0.5f, 0.4f, 0.7f, 0.3f},
    {0.6f, 0.5f, 0.4f, 0.5f},
    {0.7f, 0.5f, 0.6f, 0.8f},
    {0.5f, 0.7f, 0.6f, 0.9f},
    {0.7f, 0.7f, 0.7f, 0.9f},
    {0.7f, 0.9f, 0.5f, 0.9f},
    {0.9f, 0.4f, 0.7f, 0.9f},
    {0.9f, 0.7f, 0.9f, 0.9f},
    {0.9f, 0.7f, 0.7f, 0.6f},
    {0.6f, 0.7f, 0.8f, 0.9f},
}};

}  // namespace

void CarSpecs::updateSpecs() {
    const int vehicle = engine::PlayerPrefs::GetInt("SelectedVehicleNum");
    if (vehicle < 0 || vehicle >= static_cast<int>(kSpecs.size())) return;
    const Bars& bars = kSpecs[static_cast<std::size_t>(vehicle)];
    // Both arrays follow the column order, so index i pairs a value with its image and its text.
    engine::Image* images[] = {first.get(), second.get(), third.get(), fourth.get()};
    engine::Text* values[] = {Value1.get(), Value2.get(), Value3.get(), Value4.get()};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (images[i]) images[i]->fillAmount = bars[i];
        // The text reads the amount back from the image, so the two agree; without an image it
        // uses the table value.
        if (values[i])
            values[i]->text = engine::FormatFloat(images[i] ? images[i]->fillAmount.get() : bars[i]);
    }
}

ENGINE_REFLECT(CarSpecs) {
    ENGINE_FIELD(first);
    ENGINE_FIELD(second);
    ENGINE_FIELD(third);
    ENGINE_FIELD(fourth);
    ENGINE_FIELD(Value1);
    ENGINE_FIELD(Value2);
    ENGINE_FIELD(Value3);
    ENGINE_FIELD(Value4);
    ENGINE_METHOD(updateSpecs);
}

}  // namespace zunk
