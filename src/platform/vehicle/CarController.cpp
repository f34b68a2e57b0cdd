/*
 * Simulates a four-wheeled car on a Bullet raycast vehicle and keeps its wheel objects in place.
 * Each FixedUpdate copies the usable settings into the tuning, makes sure the vehicle stands on
 * the current chassis body, asks the input source of highest priority for a command and turns it
 * into wheel forces and steering. Update runs the indicator timer and moves the wheel objects to
 * where the last step left the wheels. Both sides share Chassis, whose body pointer and world
 * generation tell whether the vehicle may still be used; code that reads the vehicle goes through
 * simulated() or EnsureVehicle first.
 */
#include "platform/vehicle/CarController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <optional>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GuardedCall.h"
#include "platform/core/PoseStamp.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelRaycaster.h"
#include "platform/services/Log.h"
#include "platform/vehicle/RaycastWheels.h"
#include "platform/vehicle/SpeedUnits.h"
#include "platform/vehicle/VehicleManager.h"

namespace engine::vehicle {

ENGINE_REFLECT(CarController) {
    ENGINE_FIELD(frontLeftWheelPosition);
    ENGINE_FIELD(frontRightWheelPosition);
    ENGINE_FIELD(rearLeftWheelPosition);
    ENGINE_FIELD(rearRightWheelPosition);
    ENGINE_FIELD(frontLeftWheelTransform);
    ENGINE_FIELD(frontRightWheelTransform);
    ENGINE_FIELD(rearLeftWheelTransform);
    ENGINE_FIELD(rearRightWheelTransform);
    ENGINE_FIELD(wheelRadius);
    ENGINE_FIELD(suspensionRestLength);
    ENGINE_FIELD(suspensionStiffness);
    ENGINE_FIELD(suspensionDamping);
    ENGINE_FIELD(suspensionCompression);
    ENGINE_FIELD(frictionSlip);
    ENGINE_FIELD(rollInfluence);
    ENGINE_FIELD(driveType);
    ENGINE_FIELD(motorForce);
    ENGINE_FIELD(enginePower);
    ENGINE_FIELD(topSpeed);
    ENGINE_FIELD(reverseTopSpeed);
    ENGINE_FIELD(brakeForce);
    ENGINE_FIELD(handBrakeForce);
    ENGINE_FIELD(rollingResistance);
    ENGINE_FIELD(engineBraking);
    ENGINE_FIELD(airDrag);
    ENGINE_FIELD(maxSteerAngle);
    ENGINE_FIELD(highSpeedSteerAngle);
    ENGINE_FIELD(highSpeedSteerAngleAtSpeed);
    ENGINE_FIELD(steerSpeed);
    ENGINE_FIELD(canControl);
    ENGINE_FIELD(engineRunning);
    ENGINE_FIELD(speed);
    ENGINE_FIELD(steerInput);
    ENGINE_FIELD(throttleInput);
    ENGINE_FIELD(brakeInput);
    ENGINE_FIELD(handBrakeInput);
    ENGINE_FIELD(steerAngle);
    ENGINE_FIELD(reversing);
    ENGINE_FIELD(groundedWheels);
    ENGINE_FIELD(indicator);
    ENGINE_FIELD(indicatorTimer);
    ENGINE_METHOD(StartEngine);
    ENGINE_METHOD(StopEngine);
    ENGINE_METHOD(SetIndicator);
    ENGINE_METHOD(ToggleIndicator);
    ENGINE_METHOD(IndicatorLeft);
    ENGINE_METHOD(IndicatorRight);
    ENGINE_METHOD(IndicatorOff);
    ENGINE_METHOD(MakeActiveVehicle);
    ENGINE_METHOD(ForwardSpeed);
}

using physics::FromBullet;
using physics::ToBullet;

namespace {

// As the upper end of a range this means no limit, and CheckSettings words its message to suit.
constexpr float kMaxFloat = std::numeric_limits<float>::max();

// std::clamp would let NaN through, so a value that is not finite becomes 0; infinity does too,
// rather than the nearer bound.
float Clamped(float value, float low, float high) {
    if (!std::isfinite(value)) return 0.0f;
    return std::clamp(value, low, high);
}

}  // namespace

// The drivetrain's and the wheels' numbers sit in its bases, so the settings check fills them
// like the others.
struct CarController::Tuning : DriveTuning, WheelTuning {
    // These names must match the CarController fields, since the settings table uses one name for
    // both.
    float airDrag;
    float maxSteerAngle;
    float highSpeedSteerAngle;
    float highSpeedSteerAngleAtSpeed;
    float steerSpeed;
};

namespace {

// What a wheel object was placed from, and its transforms right after.
struct WheelPose {
    // Compared byte for byte through SameBits, so a member that brings padding could make equal
    // poses look different.
    Vector3 center;
    Quaternion chassis;
    float steering;  // rad
    float rolled;    // rad
};
// A wheel is left alone only while both hold: the pose tells whether the car has moved it, the
// stamp whether something else has moved the object.
struct WheelPlaced {
    WheelPose pose{};
    PoseStamp stamp;
};

// What the wheels of a simulated car are placed from, as the raycast vehicle holds it.
struct WheelInputs {
    // Only compared, never read through, so it may outlast the vehicle it points to.
    const btRaycastVehicle* vehicle = nullptr;
    float frame[12];               // the chassis body's basis rows and origin
    float wheels[kWheelCount][9];  // mount, direction, suspension length, steering, roll

    explicit WheelInputs(const btRaycastVehicle& v, const btRigidBody& body) : vehicle(&v) {
        const btTransform& t = body.getCenterOfMassTransform();
        // Row by row: row 1, column 2 lands in frame[5]. The origin follows in 9 to 11.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) frame[r * 3 + c] = t.getBasis()[r][c];
        for (int i = 0; i < 3; ++i) frame[9 + i] = t.getOrigin()[i];
        for (int w = 0; w < kWheelCount; ++w) {
            const btWheelInfo& info = v.getWheelInfo(w);
            float* out = wheels[w];
            for (int i = 0; i < 3; ++i) {
                out[i] = info.m_chassisConnectionPointCS[i];
                out[3 + i] = info.m_wheelDirectionCS[i];
            }
            out[6] = info.m_raycastInfo.m_suspensionLength;
            out[7] = info.m_steering;
            out[8] = info.m_rotation;
        }
    }
    // The same as a fresh copy of (v, body) would hold, read in place: checked every frame, it
    // stops at the first difference and copies nothing.
    bool Matches(const btRaycastVehicle& v, const btRigidBody& body) const {
        if (vehicle != &v) return false;
        const btTransform& t = body.getCenterOfMassTransform();
        // The position comes first because a driving car nearly always differs there, which ends
        // the comparison after a few floats.
        for (int i = 0; i < 3; ++i)
            if (!SameFloat(frame[9 + i], t.getOrigin()[i])) return false;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (!SameFloat(frame[r * 3 + c], t.getBasis()[r][c])) return false;
        for (int w = 0; w < kWheelCount; ++w) {
            const btWheelInfo& info = v.getWheelInfo(w);
            const float* in = wheels[w];
            if (!SameFloat(in[8], info.m_rotation) ||
                !SameFloat(in[6], info.m_raycastInfo.m_suspensionLength) ||
                !SameFloat(in[7], info.m_steering))
                return false;
            for (int i = 0; i < 3; ++i)
                if (!SameFloat(in[i], info.m_chassisConnectionPointCS[i]) ||
                    !SameFloat(in[3 + i], info.m_wheelDirectionCS[i]))
                    return false;
        }
        return true;
    }

private:
    // Compares bits rather than values: a NaN equals itself and does not force a rewrite every
    // frame, while 0 and -0 differ, which costs no more than one needless placing.
    static bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

// Everything the wheel objects of a simulated car were last placed from, and their transforms
// right after: while it all holds, placing them again would write the same poses.
struct WheelsPlacedFrom {
    // Empty while nothing is remembered; the next PlaceWheelObjects then looks at every wheel.
    std::optional<WheelInputs> inputs;
    // The world's step count and the chassis body's own write count when `inputs` was taken:
    // Bullet moves the body only in a step, and every other write to it counts, so while both
    // hold the inputs need no reading.
    long long step = -1;
    int bodyRevision = 0;
    PoseStamp car;
    // Addresses of the objects placed, with null for a wheel without one; assigning another object
    // to a wheel shows up as a difference here.
    Transform* objects[kWheelCount]{};
    PoseStamp objectStamps[kWheelCount];
};

}  // namespace

// The raycast vehicle is stepped from FixedUpdate, just before the world's step, rather than
// added to the Bullet world as an action: so it holds no place in a world that is made anew once
// it empties, and it never outlives the chassis body, which it checks before every use.
struct CarController::Chassis {
    Tuning tuning{};
    WheelPlaced placed[kWheelCount];
    WheelsPlacedFrom placedFrom;
    // Declared before the vehicle, which keeps a pointer to it: members are destroyed in reverse
    // order, so the vehicle goes first.
    physics::WheelRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRigidBody* body = nullptr;  // the body the vehicle was built on; checked before every use
    // The world's generation when the vehicle was built. A remade world could place a new body at
    // the old address, so the pointer alone would not tell them apart.
    unsigned generation = 0;
    bool settingsChecked = false;  // the tuning has been through one full check
};

// Checking here fills the tuning from the fields' defaults, so MaxSteerAngleAt and WheelCenter
// have numbers to work with before the first step.
CarController::CarController() : chassis_(std::make_unique<Chassis>()) {
    CheckSettings();
}

// Defined here because Chassis is a complete type only in this file, and unique_ptr needs that to
// delete it.
CarController::~CarController() = default;

namespace {

// Compares whole objects including any padding, so it suits plain data only.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// ---- settings ----------------------------------------------------------------------------------

void CarController::CheckSettings() {
    // One row ties a public field to its tuning slot and its range; adding a setting takes a row
    // here and a member of the same name in Tuning or its bases.
    struct Setting {
        const char* name;
        float CarController::*field;
        float Tuning::*slot;
        float low;
        float high;
    };
    // Every tunable number, with the range in which the car can use it.
#define ENGINE_CAR_SETTING(field, low, high) \
    { #field, &CarController::field, &Tuning::field, low, high }
    // A row's position is its bit in warned_: the 20 numbers take bits 0 to 19 and the four wheel
    // positions 20 to 23. The lower limit of highSpeedSteerAngleAtSpeed also keeps MaxSteerAngleAt
    // from dividing by zero.
    static const Setting settings[] = {
        ENGINE_CAR_SETTING(wheelRadius, 0.01f, 10.0f),
        ENGINE_CAR_SETTING(suspensionRestLength, 0.0f, 10.0f),
        ENGINE_CAR_SETTING(suspensionStiffness, 0.01f, 10000.0f),
        ENGINE_CAR_SETTING(suspensionDamping, 0.0f, 10000.0f),
        ENGINE_CAR_SETTING(suspensionCompression, 0.0f, 10000.0f),
        ENGINE_CAR_SETTING(frictionSlip, 0.0f, 100.0f),
        ENGINE_CAR_SETTING(rollInfluence, 0.0f, 1.0f),
        ENGINE_CAR_SETTING(motorForce, 0.0f, kMaxFloat),
        ENGINE_CAR_SETTING(enginePower, 0.0f, kMaxFloat),
        ENGINE_CAR_SETTING(topSpeed, 0.1f, kMaxFloat),
        ENGINE_CAR_SETTING(reverseTopSpeed, 0.0f, kMaxFloat),
        ENGINE_CAR_SETTING(brakeForce, 0.0f, kMaxFloat),
        ENGINE_CAR_SETTING(handBrakeForce, 0.0f, kMaxFloat),
        ENGINE_CAR_SETTING(rollingResistance, 0.0f, kMaxFloat),
        ENGINE_CAR_SETTING(engineBraking, 0.0f, kMaxFloat),
        ENGINE_CAR_SETTING(airDrag, 0.0f, kMaxFloat),
        ENGINE_CAR_SETTING(maxSteerAngle, 0.0f, 80.0f),
        ENGINE_CAR_SETTING(highSpeedSteerAngle, 0.0f, 80.0f),
        ENGINE_CAR_SETTING(highSpeedSteerAngleAtSpeed, 0.1f, kMaxFloat),
        ENGINE_CAR_SETTING(steerSpeed, 0.01f, kMaxFloat),
    };
#undef ENGINE_CAR_SETTING
    struct WheelSetting {
        const char* name;
        Vector3 CarController::*field;
    };
    static const WheelSetting wheels[kWheelCount] = {
        {"frontLeftWheelPosition", &CarController::frontLeftWheelPosition},
        {"frontRightWheelPosition", &CarController::frontRightWheelPosition},
        {"rearLeftWheelPosition", &CarController::rearLeftWheelPosition},
        {"rearRightWheelPosition", &CarController::rearRightWheelPosition},
    };
    static_assert(std::size(settings) + kWheelCount <= 64, "one warning bit per setting");

    Tuning& t = chassis_->tuning;
    // Asked every step: once checked with nothing warned of, every slot holds an accepted value,
    // so settings equal to their slots bit for bit need no second look.
    if (chassis_->settingsChecked && warned_ == 0) {
        // With a warning outstanding this shortcut is not taken, because a refused field differs
        // from its slot and has to be looked at again each time.
        bool same = true;
        for (const Setting& s : settings) same = same && SameBits(this->*s.field, t.*s.slot);
        for (int w = 0; w < kWheelCount; ++w) same = same && SameBits(this->*wheels[w].field, t.wheels[w]);
        if (same) return;
    }
    unsigned bit = 0;
    for (const Setting& s : settings) {
        const unsigned long long mask = 1ull << bit++;
        const float value = this->*s.field;
        // A refused value leaves the slot as it was: frictionSlip set from 2 to 150 lies outside 0
        // to 100, so the car goes on with 2 and logs one error. Going back to a usable value
        // clears the bit, and a later bad one is reported anew.
        if (std::isfinite(value) && value >= s.low && value <= s.high) {
            t.*s.slot = value;
            warned_ &= ~mask;
            continue;
        }
        if (!(warned_ & mask)) {
            const std::string range = s.high == kMaxFloat ? "at least " + FormatFloat(s.low)
                                                          : FormatFloat(s.low) + " to " + FormatFloat(s.high);
            Log::Error("CarController on " + name() + ": " + s.name + " " + FormatFloat(value) +
                       " is not usable (" + range + "); keeping " + FormatFloat(t.*s.slot));
        }
        warned_ |= mask;
    }
    // `bit` runs on from the loop above, so the wheels' warnings do not overlap those of the
    // numbers.
    for (int w = 0; w < kWheelCount; ++w) {
        const unsigned long long mask = 1ull << bit++;
        const Vector3& value = this->*wheels[w].field;
        if (physics::IsFinite(value)) {
            t.wheels[w] = value;
            warned_ &= ~mask;
            continue;
        }
        if (!(warned_ & mask))
            Log::Error("CarController on " + name() + ": " + wheels[w].name + " " + ToString(value) +
                       " is not finite; keeping " + ToString(t.wheels[w]));
        warned_ |= mask;
    }
    chassis_->settingsChecked = true;
}

// Blends linearly from the angle at rest to the high-speed one and stays there: with 30 degrees at
// rest and 10 at 100 km/h it gives 20 at 50 km/h and 10 at 150. The sign of the speed does not
// matter. It reads the checked tuning, not the public fields.
float CarController::MaxSteerAngleAt(float speedKmh) const {
    const Tuning& t = chassis_->tuning;
    const float blend = std::clamp(std::abs(speedKmh) / t.highSpeedSteerAngleAtSpeed, 0.0f, 1.0f);
    return t.maxSteerAngle + (t.highSpeedSteerAngle - t.maxSteerAngle) * blend;
}

// ---- lifecycle ---------------------------------------------------------------------------------

Rigidbody* CarController::Body() const {
    // The first body on the object stays the first until it is destroyed.
    if (!body_) body_ = Ref<Rigidbody>(GetComponent<Rigidbody>());
    // Null when the object has no Rigidbody. Once a cached body is destroyed the reference is
    // empty and the next call searches again.
    return body_.get();
}

// Takes in field values set since the constructor ran.
void CarController::Awake() {
    CheckSettings();
}

// Does nothing without a Rigidbody; for one added later EnsureVehicle sets the same threshold.
void CarController::OnEnable() {
    // The chassis must never fall asleep under its own wheel forces.
    if (Rigidbody* rb = Body()) rb->sleepThreshold = 0.0f;
}

// The next FixedUpdate after enabling builds the vehicle again.
void CarController::OnDisable() {
    ReleaseVehicle();
}
void CarController::OnDestroy() {
    ReleaseVehicle();
}

// Tells whether the vehicle can be read right now. Between steps the body can be disabled,
// replaced or lost with its world, so the stored pointer is compared with the world's current body
// and not followed.
bool CarController::simulated() const {
    if (!chassis_->vehicle) return false;
    Rigidbody* rb = Body();
    if (!rb || !rb->isActiveAndEnabled()) return false;
    auto& world = physics::PhysicsWorld::Get();
    return world.generation() == chassis_->generation && world.NativeBody(*rb) == chassis_->body;
}

// Returns true with a vehicle standing on the body the world holds now, or false, with the old
// vehicle released, when the world has no native body for `rb`. While body and generation are
// unchanged it keeps the vehicle, and with it the wheels' suspension and roll.
bool CarController::EnsureVehicle(Rigidbody& rb) {
    auto& world = physics::PhysicsWorld::Get();
    btRigidBody* body = world.NativeBody(rb);
    if (!body) {
        ReleaseVehicle();
        return false;
    }
    if (chassis_->vehicle && chassis_->body == body && chassis_->generation == world.generation())
        return true;

    // The body is new to the world (or the world itself is): the vehicle is built on it afresh.
    ReleaseVehicle();
    rb.sleepThreshold = 0.0f;
    // Has to come after ReleaseVehicle, which clears `self`.
    chassis_->raycaster.self = body;
    chassis_->raycaster.root = &transform();
    auto vehicle = BuildRaycastVehicle(*body, chassis_->raycaster, chassis_->tuning);
    chassis_->vehicle = std::move(vehicle);
    chassis_->body = body;
    chassis_->generation = world.generation();
    return true;
}

// Drops the vehicle but not the body, which belongs to the physics world. Calling it with nothing
// built does no harm, so every way out of driving can use it; groundedWheels goes to 0 because no
// wheel is traced any more.
void CarController::ReleaseVehicle() {
    chassis_->vehicle.reset();
    chassis_->body = nullptr;
    chassis_->raycaster.self = nullptr;
    groundedWheels = 0;
}

// ---- driving -----------------------------------------------------------------------------------

DriveCommand CarController::ReadDriver() {
    VehicleInputSource* chosen = nullptr;
    gameObject().ForEachComponent<VehicleInputSource>([&](VehicleInputSource* source) {
        // The strict comparison means that among equal priorities the source visited first wins.
        if (source->isActiveAndEnabled() && (!chosen || source->priority > chosen->priority)) chosen = source;
    });
    if (!chosen) return {};
    DriveCommand command;
    try {
        command = chosen->ReadDrive(*this);
        // A success ends the run of failures, so the next exception is logged again.
        warnedDriver_ = false;
    } catch (const std::exception& e) {
        // Once for a run of failures: the driver is asked fifty times a second.
        if (!warnedDriver_) LogComponentException(*chosen, "ReadDrive", e);
        warnedDriver_ = true;
        return {};
    }
    // The forces are worked out from these numbers, so whatever a source returns is brought into
    // range here, and NaN counts as no input.
    command.throttle = Clamped(command.throttle, -1.0f, 1.0f);
    command.brake = Clamped(command.brake, 0.0f, 1.0f);
    command.steer = Clamped(command.steer, -1.0f, 1.0f);
    command.handBrake = Clamped(command.handBrake, 0.0f, 1.0f);
    return command;
}

// The order matters: without a body, or with a kinematic one, the vehicle is let go before
// anything uses it, and the settings are checked before EnsureVehicle because a new vehicle is
// built from the tuning.
void CarController::FixedUpdate() {
    Rigidbody* rb = Body();
    if (!rb) {
        if (!warnedNoBody_)
            Log::Error("CarController on " + name() + " needs a Rigidbody on the same object");
        warnedNoBody_ = true;
        ReleaseVehicle();
        return;
    }
    warnedNoBody_ = false;
    if (rb->isKinematic) {
        if (!warnedKinematic_)
            Log::Warning("CarController on " + name() +
                         ": the Rigidbody is kinematic, so the car does not drive");
        warnedKinematic_ = true;
        ReleaseVehicle();
        RefreshReadouts();
        return;
    }
    warnedKinematic_ = false;
    CheckSettings();
    if (!EnsureVehicle(*rb)) {
        RefreshReadouts();
        return;
    }
    // Without control no source is asked at all, so an AIDriver does not advance along its course,
    // yet Drive still runs and the car keeps its suspension and drag.
    const DriveCommand command = canControl ? ReadDriver() : DriveCommand{};
    Drive(command, Time::fixedDeltaTime());
    RefreshReadouts();
}

// Needs a vehicle and body that EnsureVehicle has just confirmed, as it uses both without
// checking.
void CarController::Drive(const DriveCommand& command, float dt) {
    const Tuning& t = chassis_->tuning;
    btRaycastVehicle& vehicle = *chassis_->vehicle;
    btRigidBody& body = *chassis_->body;
    const float forward = ForwardSpeed();

    throttleInput = command.throttle;
    handBrakeInput = command.handBrake;
    // Copies just the drivetrain part of the tuning, then adds the two values CheckSettings does
    // not handle, so a change of drive type or engine state takes effect in the same step.
    DriveTuning drivetrain = t;
    drivetrain.driveType = driveType;
    drivetrain.engineRunning = engineRunning;
    const DriveForces forces = ComputeDriveForces(drivetrain, command, forward);
    // An empty result leaves the direction as it was.
    if (forces.reversing) reversing = *forces.reversing;
    // The brake as worked out from the forces, which need not equal the pedal in the command.
    brakeInput = forces.brake;

    // Steering follows the input at its own pace; the range narrows with speed.
    const float step = t.steerSpeed * dt;
    // With steerSpeed 4 and steps of 0.02 s the wheel moves at most 0.08 per step, so going from
    // centre to full lock takes 13 steps, about a quarter of a second.
    steerInput += std::clamp(command.steer - steerInput, -step, step);
    steerInput = std::clamp(steerInput, -1.0f, 1.0f);
    steerAngle = steerInput * MaxSteerAngleAt(std::abs(forward) * kKmhPerMps);
    const float steerRadians = steerAngle * math_detail::kDegToRad;

    // A centre of mass that is not finite would spread into the wheel forces, so the body's origin
    // stands in for it.
    const Vector3 com = physics::IsFinite(Body()->centerOfMass) ? Body()->centerOfMass : Vector3(0.0f);
    auto& physicsWorld = physics::PhysicsWorld::Get();
    chassis_->raycaster.physics = &physicsWorld;
    chassis_->raycaster.world = &physicsWorld.dynamicsWorld();
    DriveWheels(vehicle, body, t, com, forces, steerRadians, dt);
    chassis_->raycaster.world = nullptr;  // the Bullet world may be made anew before the next step

    // Counted after DriveWheels, so the readout belongs to this step's contacts.
    groundedWheels = 0;
    for (int w = 0; w < kWheelCount; ++w)
        if (vehicle.getWheelInfo(w).m_raycastInfo.m_isInContact) ++groundedWheels;
    ApplyAirDrag(body, t.airDrag, dt);
}

// Signed speed in m/s along the car's own z axis: negative when rolling backwards, and near 0 when
// sliding sideways however fast. It is 0 without a body or with a velocity that is not finite.
float CarController::ForwardSpeed() const {
    Rigidbody* rb = Body();
    if (!rb) return 0.0f;
    const float along = glm::dot(rb->velocity(), rb->rotation() * Vector3(0.0f, 0.0f, 1.0f));
    return std::isfinite(along) ? along : 0.0f;
}

// Unsigned and in km/h: rolling back at 5 m/s reads as 18.
void CarController::RefreshReadouts() {
    speed = std::abs(ForwardSpeed()) * kKmhPerMps;
}

// ---- every frame -------------------------------------------------------------------------------

void CarController::Update() {
    if (indicator == TurnIndicator::Off) {
        indicatorTimer = 0.0f;
    } else {
        indicatorTimer += Time::deltaTime();
        // Keeping the remainder instead of starting at 0 holds the blinking in rhythm when a frame
        // runs past the end of the cycle.
        if (!(indicatorTimer < kIndicatorCycle)) indicatorTimer = std::fmod(indicatorTimer, kIndicatorCycle);
        if (indicatorTimer < 0.0f) indicatorTimer = 0.0f;
    }
    RefreshReadouts();
    PlaceWheelObjects();
}

Vector3 CarController::WheelCenter(int wheel) const {
    return WheelCenter(wheel, simulated());
}

// `live` must be the result of simulated(), since true leads straight to the vehicle and body
// pointers. Passing it in lets PlaceWheelObjects ask once for all wheels. An index out of range
// gives the car's own position.
Vector3 CarController::WheelCenter(int wheel, bool live) const {
    if (wheel < 0 || wheel >= kWheelCount) return transform().position();
    const Tuning& t = chassis_->tuning;
    if (!live) {
        // With no suspension to read, the wheel hangs at its rest length: a mount at height 0.5
        // with a rest length of 0.3 puts the centre at 0.2 in the car's frame.
        return transform().position() +
               transform().rotation() * (t.wheels[wheel] - Vector3(0.0f, t.suspensionRestLength, 0.0f));
    }
    const btWheelInfo& info = chassis_->vehicle->getWheelInfo(wheel);
    const btTransform& frame = chassis_->body->getCenterOfMassTransform();
    const btVector3 mount = frame * info.m_chassisConnectionPointCS;
    // A direction is only rotated; using the whole frame, as for the mount, would add the car's
    // position a second time.
    const btVector3 down = frame.getBasis() * info.m_wheelDirectionCS;
    return FromBullet(mount + down * info.m_raycastInfo.m_suspensionLength);
}

bool CarController::WheelGrounded(int wheel) const {
    if (wheel < 0 || wheel >= kWheelCount || !simulated()) return false;
    return chassis_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

void CarController::PlaceWheelObjects() {
    // Skips work at two levels: the whole car when nothing it was placed from has changed, then
    // the single wheel whose pose and object are unchanged.
    Transform* objects[kWheelCount] = {frontLeftWheelTransform.get(), frontRightWheelTransform.get(),
                                       rearLeftWheelTransform.get(), rearRightWheelTransform.get()};
    const bool live = simulated();
    WheelsPlacedFrom& from = chassis_->placedFrom;
    if (live) {
        // Most frames take no physics step: nothing the wheels are placed from has changed.
        const bool unread = from.inputs && from.inputs->vehicle == chassis_->vehicle.get() &&
                            from.step == physics::PhysicsWorld::Get().stepCount() &&
                            from.bodyRevision == chassis_->body->getUpdateRevisionInternal();
        if (from.inputs && std::memcmp(from.objects, objects, sizeof objects) == 0 &&
            (unread || from.inputs->Matches(*chassis_->vehicle, *chassis_->body)) &&
            from.car.Holds(transform())) {
            // The car's side is unchanged; the stamps now show whether anything else has moved a
            // wheel object, which then has to be put back.
            bool same = true;
            for (int w = 0; w < kWheelCount && same; ++w)
                same = !objects[w] || from.objectStamps[w].Holds(*objects[w]);
            if (same) return;
        }
    }
    // Forgotten before any object is written, so the early return below leaves no outdated record
    // behind.
    from.inputs.reset();
    const Quaternion chassis = transform().rotation();
    for (int w = 0; w < kWheelCount; ++w) {
        Transform* object = objects[w];
        if (!object) continue;
        const unsigned mask = 1u << w;
        // Moving an object that holds the car would drag the car along with its own wheel.
        if (transform().IsChildOf(*object)) {
            if (!(warnedWheelObject_ & mask))
                Log::Error("CarController on " + name() + ": wheel object " + object->name() +
                           " is the car or holds it; it is not moved");
            warnedWheelObject_ |= mask;
            continue;
        }
        warnedWheelObject_ &= ~mask;
        WheelPose pose{WheelCenter(w, live), chassis, 0.0f, 0.0f};
        if (live) {
            const btWheelInfo& info = chassis_->vehicle->getWheelInfo(w);
            pose.steering = info.m_steering;
            pose.rolled = info.m_rotation;
        }
        // Most frames take no physics step, and the wheel stands where it was put.
        WheelPlaced& placed = chassis_->placed[w];
        if (SameBits(placed.pose, pose) && placed.stamp.Holds(*object)) continue;
        object->SetPosition(pose.center);
        // Read from the right: the wheel rolls about its axle, is then steered about the vertical,
        // then turned with the car. With roll and steering swapped, a steered wheel would wobble
        // as it rolls.
        object->SetRotation(pose.chassis * glm::angleAxis(pose.steering, Vector3(0.0f, 1.0f, 0.0f)) *
                            glm::angleAxis(pose.rolled, Vector3(1.0f, 0.0f, 0.0f)));
        placed.pose = pose;
        placed.stamp = PoseStamp(*object);
    }
    // A refused wheel keeps the shortcut off, so its place in the hierarchy is looked at again
    // every frame.
    if (!live || warnedWheelObject_) return;
    from.inputs.emplace(*chassis_->vehicle, *chassis_->body);
    from.step = physics::PhysicsWorld::Get().stepCount();
    from.bodyRevision = chassis_->body->getUpdateRevisionInternal();
    from.car = PoseStamp(transform());
    // Stamped after all wheels are placed, as moving one object can also move another that hangs
    // under it.
    for (int w = 0; w < kWheelCount; ++w) {
        from.objects[w] = objects[w];
        from.objectStamps[w] = objects[w] ? PoseStamp(*objects[w]) : PoseStamp();
    }
}

// ---- engine, indicators ------------------------------------------------------------------------

void CarController::StartEngine() {
    // Just sets the flag; Drive reads it in the next physics step.
    engineRunning = true;
}
void CarController::StopEngine() {
    engineRunning = false;
}

// A new state starts the cycle at 0, so the lamp lights at once; setting the same state again does
// not disturb the blinking.
void CarController::SetIndicator(TurnIndicator state) {
    if (state != indicator) indicatorTimer = 0.0f;
    indicator = state;
}

void CarController::ToggleIndicator(TurnIndicator state) {
    // Left pressed twice ends in Off, while Left followed by Right goes straight to Right.
    SetIndicator(indicator == state ? TurnIndicator::Off : state);
}

bool CarController::leftIndicatorOn() const {
    return indicator == TurnIndicator::Left || indicator == TurnIndicator::All;
}
bool CarController::rightIndicatorOn() const {
    return indicator == TurnIndicator::Right || indicator == TurnIndicator::All;
}
bool CarController::indicatorLampLit() const {
    // Lit for the first half of each cycle. The left and right queries stay true through the dark
    // half, so a lamp needs both its side and this.
    return indicator != TurnIndicator::Off && indicatorTimer < kIndicatorCycle / 2.0f;
}

void CarController::MakeActiveVehicle() {
    VehicleManager::SetActiveVehicle(this);
}

}  // namespace engine::vehicle
