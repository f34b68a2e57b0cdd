#pragma once
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/vehicle/AIDriver.h"

namespace zunk {

// Hands the car to its AI driver when its object is switched on, if the autopilot is wanted; the
// gameplay scene puts it among the in-play interface, so the autopilot waits for the countdown
// like a player would.
class AutopilotEngage : public engine::Component {
    ENGINE_COMPONENT(AutopilotEngage, engine::Component)
public:
    engine::Ref<engine::vehicle::AIDriver> driver;

    void OnEnable() override;

    // Whether the AI driver takes the player vehicle: --autopilot, until Choose says otherwise.
    static bool Wanted();
    // The scenario command `autopilot on|off`. Before play it decides what happens once play
    // starts; during play the car is taken or handed back at once.
    static void Choose(bool on);
    static void ResetClassState() { chosen_.reset(); }

private:
    void Apply(bool on);

    static std::optional<bool> chosen_;  // reset to none: back to the launch option
};

}  // namespace zunk
