#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/services/Math.h"
#include "platform/vehicle/VehicleInputSource.h"

namespace engine::vehicle {

// Drives the car on its object along a course of waypoints: it steers at the next one, holds
// its target speed, slows ahead of sharp turns and, at the end of a course that does not loop,
// stops at the last waypoint and holds the brake. It outranks the player's input while it is
// enabled; disabling the component hands the car back (or lets it roll to rest).
class AIDriver final : public VehicleInputSource {
    ENGINE_COMPONENT(AIDriver, VehicleInputSource)
public:
    AIDriver();

    // The course in order; when the list is empty, the children of waypointContainer are.
    // Destroyed waypoints drop out of the course.
    std::vector<Ref<Transform>> waypoints;
    Ref<Transform> waypointContainer;
    float targetSpeed = 60.0f;         // km/h on the straight
    float cornerSpeed = 20.0f;         // km/h through a right-angle turn
    float waypointRadius = 4.0f;       // m; a waypoint is reached within this distance
    float brakingDeceleration = 4.0f;  // m/s^2 it plans with when slowing for a turn or a stop
    bool loop = false;
    // Seconds without moving, while asking to, before it backs off and tries again; 0: never.
    float recoverAfter = 3.0f;

    int currentWaypoint = 0;
    bool finished = false;

    // While set, the course is left aside: it drives at this transform at full speed, re-aiming
    // every step at where the target is heading, never stopping on it (a ram); it backs off and
    // tries again when stuck. Without one (or once it is destroyed) it keeps to the course.
    Ref<Transform> pursuitTarget;
    float pursuitLeadSeconds = 0.6f;  // s ahead of a moving target it aims, at most
    // Closer than this (centre to centre) it is touching the target; pressed on it this long it
    // backs off to pursuitRunUpM (for at most pursuitRunUpSeconds), to ram again rather than push.
    float pursuitContactM = 5.0f;
    float pursuitPushSeconds = 0.4f;
    float pursuitRunUpM = 15.0f;
    float pursuitRunUpSeconds = 3.0f;

    // Back to the first waypoint, course not finished.
    void ResetPath();
    int waypointCount() const;

    DriveCommand ReadDrive(const CarController& car) override;

private:
    DriveCommand Pursue(const CarController& car, Transform& target);
    // Backs off for a moment, steering the other way, once it has pressed on without moving for
    // recoverDelay, or for backOffSeconds when asked to; otherwise returns `command` as it is.
    DriveCommand Recover(const CarController& car, const DriveCommand& command, float recoverDelay,
                         float backOffSeconds = 0.0f);
    // The waypoints' positions, in order, into `points` (cleared first).
    void FillCourse(std::vector<Vector3>& points) const;
    float Setting(float value, float fallback, float low, const char* field, unsigned bit);

    float stuckTime_ = 0.0f;
    float recovering_ = 0.0f;
    bool warnedEmpty_ = false;
    unsigned warned_ = 0;
    std::vector<Vector3> course_;  // kept between steps, so asking for the course each step allocates nothing
    // The pursued target's last place, to tell its velocity.
    Vector3 targetLast_{0.0f};
    const Transform* targetSeen_ = nullptr;
    float pushing_ = 0.0f;  // s spent touching the target
    bool runningUp_ = false;
};

}  // namespace engine::vehicle
