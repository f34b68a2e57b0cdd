#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zunk {

// The four specification bars of the chosen vehicle, filled from a fixed table by vehicle
// number, each with a text showing its value.
class CarSpecs : public engine::Component {
    ENGINE_COMPONENT(CarSpecs, engine::Component)
public:
    engine::Ref<engine::Image> first;
    engine::Ref<engine::Image> second;
    engine::Ref<engine::Image> third;
    engine::Ref<engine::Image> fourth;
    engine::Ref<engine::Text> Value1;
    engine::Ref<engine::Text> Value2;
    engine::Ref<engine::Text> Value3;
    engine::Ref<engine::Text> Value4;

    // Reads "SelectedVehicleNum"; a number the table does not have changes nothing.
    void updateSpecs();
};

}  // namespace zunk
