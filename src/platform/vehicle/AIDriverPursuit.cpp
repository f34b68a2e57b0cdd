#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"

namespace engine::vehicle {

namespace {
// A target that moves further than this in one step was placed, not driven: no lead from it.
constexpr float kTeleportM = 5.0f;
float Finite(float value, float fallback) {
    return std::isfinite(value) && value >= 0.0f ? value : fallback;
}

}  // namespace

// Full throttle at where the target will be when the car gets there, as far as the lead allows;
// the brake never comes on, so it hits rather than stops short.
DriveCommand AIDriver::Pursue(const CarController& car, Transform& target) {
    const float dt = Time::fixedDeltaTime();
    const Vector3 aim = target.position();
    Vector3 velocity(0.0f);
    if (targetSeen_ == &target && glm::length(aim - targetLast_) < kTeleportM)
        velocity = (aim - targetLast_) / dt;
    targetSeen_ = &target;
    targetLast_ = aim;

    const Transform& body = car.transform();
    const Vector3 position = body.position();
    const float distance = glm::length(Vector2(aim.x - position.x, aim.z - position.z));
    const float closing = std::max(5.0f, std::abs(car.ForwardSpeed()));
    const float lead = std::clamp(distance / closing, 0.0f, Finite(pursuitLeadSeconds, 0.0f));
    const Vector3 point = aim + velocity * lead;
    const Vector3 local = glm::inverse(body.rotation()) * (point - position);
    const float bearing = std::atan2(local.x, local.z) * math_detail::kRadToDeg;
    const float range = std::max(1.0f, car.MaxSteerAngleAt(car.speed));

    DriveCommand command;
    command.steer = std::clamp(bearing / range, -1.0f, 1.0f);
    // Far off its heading at speed it eases off to turn tighter.
    command.throttle = std::abs(bearing) > 75.0f && car.speed > 40.0f ? 0.3f : 1.0f;
    const float recoverDelay = Finite(recoverAfter, 3.0f);
    const float contact = Finite(pursuitContactM, 5.0f);
    if (distance < contact)
        pushing_ += dt;
    else
        pushing_ = 0.0f;
    float backOff = 0.0f;
    if (pushing_ > Finite(pursuitPushSeconds, 0.4f)) {
        pushing_ = 0.0f;
        runningUp_ = true;
        backOff = Finite(pursuitRunUpSeconds, 3.0f);
    } else if (runningUp_ && distance >= Finite(pursuitRunUpM, 15.0f)) {
        // Far enough for a run at it.
        runningUp_ = false;
        recovering_ = 0.0f;
    }
    return Recover(car, command, recoverDelay, backOff);
}

}  // namespace engine::vehicle
