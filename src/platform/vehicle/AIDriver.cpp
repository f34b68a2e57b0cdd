/*
 * Turns a course of waypoints into one steering, throttle and brake command per call. ReadDrive
 * hands over to Pursue while a pursuit target is set; otherwise it gathers the course, moves
 * currentWaypoint past the points already reached, steers at the next one and picks a speed from
 * which the coming turn or stop can still be braked for. The result passes through Recover, which
 * may replace it with a spell of reversing; its timers stuckTime_ and recovering_ serve both ways
 * of driving.
 */
#include "platform/vehicle/AIDriver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/SpeedUnits.h"

namespace engine::vehicle {

ENGINE_REFLECT(AIDriver) {
    ENGINE_FIELD(waypoints);
    ENGINE_FIELD(waypointContainer);
    ENGINE_FIELD(targetSpeed);
    ENGINE_FIELD(cornerSpeed);
    ENGINE_FIELD(waypointRadius);
    ENGINE_FIELD(brakingDeceleration);
    ENGINE_FIELD(loop);
    ENGINE_FIELD(recoverAfter);
    ENGINE_FIELD(currentWaypoint);
    ENGINE_FIELD(finished);
    ENGINE_FIELD(pursuitTarget);
    ENGINE_FIELD(pursuitLeadSeconds);
    ENGINE_FIELD(pursuitContactM);
    ENGINE_FIELD(pursuitPushSeconds);
    ENGINE_FIELD(pursuitRunUpM);
    ENGINE_FIELD(pursuitRunUpSeconds);
    ENGINE_METHOD(ResetPath);
    ENGINE_METHOD(waypointCount);
}

namespace {

// Speed error (m/s) over which the throttle opens fully, and the slack before it brakes.
constexpr float kThrottleBand = 2.5f;
constexpr float kBrakeSlack = 1.0f;
// Full brake comes at slack plus band: 4 m/s too fast gives (4 - 1) / 3 = 1, while up to 1 m/s too
// fast the car just coasts.
constexpr float kBrakeBand = 3.0f;
// Pointing away from the target it slows down to turn tighter.
constexpr float kHeadingSlowFrom = 15.0f;
constexpr float kHeadingSlowOver = 60.0f;
// A factor on the speed: a bearing of 45 degrees is halfway through the range, (45 - 15) / 60 =
// 0.5, and leaves 1 - 0.7 * 0.5 = 0.65 of it.
constexpr float kHeadingSlowest = 0.3f;
// Backing off when stuck.
constexpr float kRecoverSeconds = 1.5f;
constexpr float kStuckSpeed = 0.5f;

// Height is ignored, so a waypoint placed above or below the road can still be reached.
float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

// Angle in degrees between two directions on the ground plane; 0 when either is too short.
float TurnAngle(const Vector3& from, const Vector3& to) {
    Vector2 a(from.x, from.z);
    Vector2 b(to.x, to.z);
    if (glm::length(a) < 1e-3f || glm::length(b) < 1e-3f) return 0.0f;
    float c = glm::dot(glm::normalize(a), glm::normalize(b));
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
    // hence the clamp.
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * math_detail::kRadToDeg;
}

}  // namespace

AIDriver::AIDriver() {
    // CarController::ReadDriver takes the enabled source with the highest priority.
    priority = 10;
}

void AIDriver::ResetPath() {
    currentWaypoint = 0;
    finished = false;
    stuckTime_ = 0.0f;
    recovering_ = 0.0f;
}

// A list with entries wins over the container even when all of them have been destroyed; the
// course is then empty.
void AIDriver::FillCourse(std::vector<Vector3>& points) const {
    points.clear();
    if (!waypoints.empty()) {
        for (const Ref<Transform>& waypoint : waypoints)
            if (Transform* t = waypoint.get()) points.push_back(t->position());
    } else if (Transform* container = waypointContainer.get()) {
        for (Transform* child : container->children()) points.push_back(child->position());
    }
}

int AIDriver::waypointCount() const {
    std::vector<Vector3> points;
    FillCourse(points);
    return static_cast<int>(points.size());
}

// Returns `value` if it is finite and at least `low`, else `fallback`. The error is logged once
// per `bit`, and again only after the value has been usable in between, so each setting needs a
// bit of its own.
float AIDriver::Setting(float value, float fallback, float low, const char* field, unsigned bit) {
    const unsigned mask = 1u << bit;
    if (std::isfinite(value) && value >= low) {
        warned_ &= ~mask;
        return value;
    }
    if (!(warned_ & mask))
        Log::Error("AIDriver on " + name() + ": " + field + " " + FormatFloat(value) +
                   " is not usable (at least " + FormatFloat(low) + "); " + FormatFloat(fallback) +
                   " is used");
    warned_ |= mask;
    return fallback;
}

DriveCommand AIDriver::ReadDrive(const CarController& car) {
    DriveCommand hold;
    hold.brake = 1.0f;
    if (Transform* target = pursuitTarget.get()) return Pursue(car, *target);
    // Forgets the pursued target, so a later pursuit does not work out a velocity from an old
    // position.
    targetSeen_ = nullptr;
    FillCourse(course_);
    const std::vector<Vector3>& course = course_;
    const int count = static_cast<int>(course.size());
    if (count == 0) {
        if (!warnedEmpty_) Log::Warning("AIDriver on " + name() + " has no waypoints; it holds the car");
        warnedEmpty_ = true;
        return hold;
    }
    warnedEmpty_ = false;
    const float cruise = Setting(targetSpeed, 60.0f, 0.0f, "targetSpeed", 0) / kKmhPerMps;
    // Capped at the cruising speed, so a turn never asks for more than the straight does.
    const float corner = std::min(Setting(cornerSpeed, 20.0f, 0.0f, "cornerSpeed", 1) / kKmhPerMps, cruise);
    const float radius = Setting(waypointRadius, 4.0f, 0.1f, "waypointRadius", 2);
    const float deceleration = Setting(brakingDeceleration, 4.0f, 0.1f, "brakingDeceleration", 3);
    const float recoverDelay = Setting(recoverAfter, 3.0f, 0.0f, "recoverAfter", 4);

    if (currentWaypoint < 0) currentWaypoint = 0;
    // The course can shrink between steps. On a loop index 7 of 5 points becomes 2; otherwise the
    // course counts as finished.
    if (currentWaypoint >= count) {
        if (loop) {
            currentWaypoint %= count;
        } else {
            currentWaypoint = count - 1;
            finished = true;
        }
    }
    const Transform& body = car.transform();
    const Vector3 position = body.position();
    // Several close waypoints can be passed in one step. The guard ends the search after one lap,
    // which would otherwise never stop on a loop lying wholly within the radius.
    for (int guard = 0; !finished && guard < count; ++guard) {
        if (FlatDistance(position, course[currentWaypoint]) > radius) break;
        if (currentWaypoint == count - 1 && !loop) {
            finished = true;
            break;
        }
        currentWaypoint = (currentWaypoint + 1) % count;
    }
    if (finished) {
        stuckTime_ = 0.0f;
        recovering_ = 0.0f;
        return hold;
    }

    // Steer at the waypoint: full lock once it lies beyond the steering range.
    const Vector3 target = course[currentWaypoint];
    // In the car's own frame z points ahead, so the bearing is 0 straight ahead and near 180
    // either way behind.
    const Vector3 local = glm::inverse(body.rotation()) * (target - position);
    const float bearing = std::atan2(local.x, local.z) * math_detail::kRadToDeg;
    const float range = std::max(1.0f, car.MaxSteerAngleAt(car.speed));
    DriveCommand command;
    command.steer = std::clamp(bearing / range, -1.0f, 1.0f);

    // The fastest it may go here to make the next turn, or to stop at the end.
    const float distance = FlatDistance(position, target);
    float allowed = cruise;
    if (currentWaypoint == count - 1 && !loop) {
        // Speed from which braking ends at half the radius, so the car is still rolling when it
        // enters the radius and finishes: 34 m away with the defaults, sqrt(2 * 4 * 32) = 16 m/s.
        allowed = std::sqrt(2.0f * deceleration * std::max(0.0f, distance - radius / 2.0f));
    } else {
        const Vector3 next = course[(currentWaypoint + 1) % count];
        const float turn = TurnAngle(target - position, next - target);
        // A 45 degree turn lies halfway: between 60 and 20 km/h it is taken at 40. From 90 degrees
        // on the corner speed holds.
        const float through = cruise + (corner - cruise) * std::clamp(turn / 90.0f, 0.0f, 1.0f);
        allowed = std::sqrt(through * through + 2.0f * deceleration * std::max(0.0f, distance - radius));
    }
    const float heading = std::clamp((std::abs(bearing) - kHeadingSlowFrom) / kHeadingSlowOver, 0.0f, 1.0f);
    const float desired = std::min(cruise, allowed) * (1.0f + (kHeadingSlowest - 1.0f) * heading);

    const float forward = car.ForwardSpeed();
    const float error = desired - forward;
    if (error > 0.0f) {
        command.throttle = std::clamp(error / kThrottleBand, 0.0f, 1.0f);
    } else if (error < -kBrakeSlack) {
        command.brake = std::clamp((-error - kBrakeSlack) / kBrakeBand, 0.0f, 1.0f);
    }

    return Recover(car, command, recoverDelay);
}

// Pressing on without moving (against a wall, say): back off for a moment, steering the other
// way, then try again.
DriveCommand AIDriver::Recover(const CarController& car, const DriveCommand& command, float recoverDelay,
                               float backOffSeconds) {
    const float dt = Time::fixedDeltaTime();
    const float forward = car.ForwardSpeed();
    // A back-off asked for while one is running is ignored, so repeated requests do not prolong
    // it.
    if (backOffSeconds > 0.0f && recovering_ <= 0.0f) {
        stuckTime_ = 0.0f;
        recovering_ = backOffSeconds;
    }
    if (recovering_ > 0.0f) {
        recovering_ -= dt;
        DriveCommand back;
        back.throttle = -1.0f;
        // Reversing on the opposite lock keeps swinging the nose the way the car wanted to turn.
        back.steer = -command.steer;
        return back;
    }
    if (recoverDelay > 0.0f && command.throttle > 0.3f && std::abs(forward) < kStuckSpeed) {
        stuckTime_ += dt;
        if (stuckTime_ >= recoverDelay) {
            stuckTime_ = 0.0f;
            recovering_ = kRecoverSeconds;
        }
    } else {
        // One step of moving, or of not pressing on, starts the count anew.
        stuckTime_ = 0.0f;
    }
    return command;
}

}  // namespace engine::vehicle
