#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The derby event's settings: opponents, damage strength, weather and time of day, each picked
// from its list with a previous and a next button. Whatever a setting shows is also stored
// ("OpponentsNum", "DamageValue", "Weather", "TimeValue"), from the screen's start on, so the
// store always holds what the screen shows. The lists do not wrap around.
class EventSettings : public engine::Component {
    ENGINE_COMPONENT(EventSettings, engine::Component)
public:
    engine::Ref<engine::Text> OpponentsText;
    engine::Ref<engine::Text> DamageText;
    engine::Ref<engine::Text> WeatherText;
    engine::Ref<engine::Text> TimeText;
    // Positions of the shown values in their lists.
    int OpponentsIndex = 0;
    int DamageIndex = 0;
    int WeatherIndex = 0;
    int TimeIndex = 0;
    std::vector<int> OpponentValues;
    std::vector<float> DamageValues;
    std::vector<std::string> Weathers;
    std::vector<std::string> TimeValues;

    // The first entry of every list, shown and stored over what an earlier visit left.
    void Start() override;

    void OpponentsDisplay();
    void DamageDisplay();
    void WeatherDisplay();
    void TimeDisplay();
    void OpponentsNextClick();
    void DamageNextClick();
    void WeatherNextClick();
    void TimeNextClick();
    void OpponentsPreClick();
    void DamagePreClick();
    void WeatherPreClick();
    void TimePreClick();
};

}  // namespace zunk
