#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The odometer: kilometres the player vehicle has driven, counted from its speed and kept per
// vehicle object name under name + "TotalDistanceTravelled", saved every AutoSaveInterval.
class DistanceTraveled : public engine::Component {
    ENGINE_COMPONENT(DistanceTraveled, engine::Component)
public:
    float totalDistance = 0.0f;     // km
    float AutoSaveInterval = 5.0f;  // s of scaled time between saves
    std::string Prefix;             // the player vehicle's object name
    engine::Ref<engine::Transform> Source;
    engine::Ref<engine::Text> Display;

    void Update() override;

    engine::Transform* GetSource();
    void AddDistanceFromSpeed(float speed);
    void AutoSave();

private:
    // What a float total could not hold of the distance added (km): a car with thousands of
    // kilometres on it adds less per frame than the float's step there.
    double carriedKm_ = 0.0;
};

}  // namespace zunk
