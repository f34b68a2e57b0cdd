#include "platform/vehicle/CarController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Log.h"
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

constexpr float kKmhPerMps = 3.6f;
// Below this the car counts as stopped: a held brake then engages reverse, and the other way round.
constexpr float kStopSpeed = 0.5f;
// Reverse gear gives this share of the forward drive.
constexpr float kReverseDriveShare = 0.5f;
// The front wheels take this share of the service brake.
constexpr float kFrontBrakeShare = 0.6f;
// A pedal below this is a foot resting on it: it does not cut the drive.
constexpr float kBrakeCutsDrive = 0.05f;
// The strongest push a spring may give, in multiples of the chassis' weight per wheel: enough
// for a hard landing, short of launching the car.
constexpr float kMaxSuspensionForceInWeights = 3.0f;
constexpr float kGravity = 9.81f;
constexpr float kMaxFloat = std::numeric_limits<float>::max();

// Wheels 0 and 1 are the front pair.
constexpr int kFrontWheels = 2;

float Clamped(float value, float low, float high) {
    if (!std::isfinite(value)) return 0.0f;
    return std::clamp(value, low, high);
}

// The share of full drive left as the car closes on its top speed (m/s): the drive fades out
// over the last few per cent, so the car settles just under it on flat ground.
float Governor(float speed, float top) {
    if (!(top > 0.0f)) return 0.0f;
    const float band = std::max(0.03f * top, kStopSpeed);
    return std::clamp((top - speed) / band, 0.0f, 1.0f);
}

bool IsDriven(DriveType type, int wheel) {
    switch (type) {
        case DriveType::FrontWheelDrive:
            return wheel < kFrontWheels;
        case DriveType::RearWheelDrive:
            return wheel >= kFrontWheels;
        case DriveType::AllWheelDrive:
            return true;
    }
    return wheel < kFrontWheels;
}

// Exact hits on boxes and spheres, in the shape's own frame (direction of unit length). A ray
// that starts inside a shape does not hit it, as with Bullet's ray tests.
bool RayBox(const btVector3& origin, const btVector3& direction, const btVector3& half, btScalar& distance,
            btVector3& normal) {
    btScalar nearest = -BT_LARGE_FLOAT;
    btScalar farthest = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(direction[i]) < btScalar(1e-12)) {
            if (origin[i] < -half[i] || origin[i] > half[i]) return false;
            continue;
        }
        btScalar enter = (-half[i] - origin[i]) / direction[i];
        btScalar leave = (half[i] - origin[i]) / direction[i];
        btScalar face = -1;
        if (enter > leave) {
            std::swap(enter, leave);
            face = 1;
        }
        if (enter > nearest) {
            nearest = enter;
            axis = i;
            side = face;
        }
        farthest = std::min(farthest, leave);
        if (nearest > farthest) return false;
    }
    if (axis < 0 || nearest < 0) return false;
    distance = nearest;
    normal.setZero();
    normal[axis] = side;
    return true;
}

bool RaySphere(const btVector3& origin, const btVector3& direction, btScalar radius, btScalar& distance,
               btVector3& normal) {
    const btScalar b = origin.dot(direction);
    const btScalar c = origin.length2() - radius * radius;
    if (c < 0) return false;
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    const btScalar t = -b - std::sqrt(disc);
    if (t < 0) return false;
    distance = t;
    normal = (origin + direction * t) / radius;
    return true;
}

// Wheel rays see solid colliders only, and never the car itself or the parts hanging on it.
// Bullet's general convex ray cast loses centimetres, or the hit altogether, on a shape as large
// as a ground slab; a suspension needs its ground to the millimetre, so boxes and spheres are
// hit exactly here.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    physics::PhysicsWorld* physics = nullptr;
    btCollisionWorld* world = nullptr;  // set before every vehicle update
    const btRigidBody* self = nullptr;
    const Transform* root = nullptr;

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        if (!world || !physics) return nullptr;
        btVector3 direction = to - from;
        const btScalar length = direction.length();
        if (!(length > 0)) return nullptr;
        direction /= length;

        btVector3 low = from;
        low.setMin(to);
        btVector3 high = from;
        high.setMax(to);
        candidates_.clear();
        Collect collect(candidates_);
        world->getBroadphase()->aabbTest(low, high, collect);

        best_ = Hit{};
        for (const btCollisionObject* object : candidates_) {
            if (object == self || (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
                continue;
            const btCollisionShape* shape = object->getCollisionShape();
            const btTransform& pose = object->getWorldTransform();
            if (shape->isCompound()) {
                const auto* compound = static_cast<const btCompoundShape*>(shape);
                for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                    if (Own(object, i)) continue;
                    Test(object, compound->getChildShape(i), pose * compound->getChildTransform(i), from, to,
                         direction, length);
                }
            } else if (!Own(object, -1)) {
                Test(object, shape, pose, from, to, direction, length);
            }
        }
        if (!best_.object) return nullptr;
        result.m_hitPointInWorld = from + direction * best_.distance;
        result.m_hitNormalInWorld = best_.normal;
        result.m_distFraction = best_.distance / length;
        return const_cast<btCollisionObject*>(best_.object);
    }

private:
    struct Hit {
        const btCollisionObject* object = nullptr;
        btScalar distance = 0;
        btVector3 normal{0, 1, 0};
    };

    struct Collect final : btBroadphaseAabbCallback {
        explicit Collect(std::vector<const btCollisionObject*>& out) : out_(out) {}
        bool process(const btBroadphaseProxy* proxy) override {
            out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
        std::vector<const btCollisionObject*>& out_;
    };

    bool Own(const btCollisionObject* object, int child) const {
        const Collider* collider = physics->ColliderOf(object, child);
        return collider && root && collider->transform().IsChildOf(*root);
    }

    void Test(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose,
              const btVector3& from, const btVector3& to, const btVector3& direction, btScalar length) {
        const btTransform toLocal = pose.inverse();
        const btVector3 origin = toLocal * from;
        const btVector3 along = toLocal.getBasis() * direction;
        btScalar distance = 0;
        btVector3 normal;
        bool hit = false;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                hit = RayBox(origin, along, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(),
                             distance, normal);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                hit = RaySphere(origin, along, static_cast<const btSphereShape*>(shape)->getRadius(),
                                distance, normal);
                break;
            default: {
                btCollisionWorld::ClosestRayResultCallback closest(from, to);
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                                btTransform(btQuaternion::getIdentity(), to),
                                                const_cast<btCollisionObject*>(object), shape, pose, closest);
                if (closest.hasHit()) {
                    distance = closest.m_closestHitFraction * length;
                    normal = closest.m_hitNormalWorld;
                    if (normal.length2() > 0) normal.normalize();
                    if (distance <= length && (!best_.object || distance < best_.distance))
                        best_ = Hit{object, distance, normal};
                }
                return;
            }
        }
        if (!hit || distance > length || (best_.object && distance >= best_.distance)) return;
        best_ = Hit{object, distance, pose.getBasis() * normal};
    }

    std::vector<const btCollisionObject*> candidates_;
    Hit best_;
};

}  // namespace

struct CarController::Tuning {
    float wheelRadius;
    float suspensionRestLength;
    float suspensionStiffness;
    float suspensionDamping;
    float suspensionCompression;
    float frictionSlip;
    float rollInfluence;
    float motorForce;
    float enginePower;
    float topSpeed;
    float reverseTopSpeed;
    float brakeForce;
    float handBrakeForce;
    float rollingResistance;
    float engineBraking;
    float airDrag;
    float maxSteerAngle;
    float highSpeedSteerAngle;
    float highSpeedSteerAngleAtSpeed;
    float steerSpeed;
    Vector3 wheels[kWheelCount];
};

// The raycast vehicle is stepped from FixedUpdate, just before the world's step, rather than
// added to the Bullet world as an action: so it holds no place in a world that is made anew once
// it empties, and it never outlives the chassis body, which it checks before every use.
struct CarController::Chassis {
    Tuning tuning{};
    WheelRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRigidBody* body = nullptr;  // the body the vehicle was built on; checked before every use
    unsigned generation = 0;
};

CarController::CarController() : chassis_(std::make_unique<Chassis>()) {
    CheckSettings();
}

CarController::~CarController() = default;

// ---- settings ----------------------------------------------------------------------------------

void CarController::CheckSettings() {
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
    unsigned bit = 0;
    for (const Setting& s : settings) {
        const unsigned long long mask = 1ull << bit++;
        const float value = this->*s.field;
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
}

float CarController::MaxSteerAngleAt(float speedKmh) const {
    const Tuning& t = chassis_->tuning;
    const float blend = std::clamp(std::abs(speedKmh) / t.highSpeedSteerAngleAtSpeed, 0.0f, 1.0f);
    return t.maxSteerAngle + (t.highSpeedSteerAngle - t.maxSteerAngle) * blend;
}

// ---- lifecycle ---------------------------------------------------------------------------------

Rigidbody* CarController::Body() const {
    return GetComponent<Rigidbody>();
}

void CarController::Awake() {
    CheckSettings();
}

void CarController::OnEnable() {
    // The chassis must never fall asleep under its own wheel forces.
    if (Rigidbody* rb = Body()) rb->sleepThreshold = 0.0f;
}

void CarController::OnDisable() {
    ReleaseVehicle();
}
void CarController::OnDestroy() {
    ReleaseVehicle();
}

bool CarController::simulated() const {
    if (!chassis_->vehicle) return false;
    Rigidbody* rb = Body();
    if (!rb || !rb->isActiveAndEnabled()) return false;
    auto& world = physics::PhysicsWorld::Get();
    return world.generation() == chassis_->generation && world.NativeBody(*rb) == chassis_->body;
}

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
    chassis_->raycaster.self = body;
    chassis_->raycaster.root = &transform();
    btRaycastVehicle::btVehicleTuning tuning;
    auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body, &chassis_->raycaster);
    vehicle->setCoordinateSystem(0, 1, 2);
    const Tuning& t = chassis_->tuning;
    for (int w = 0; w < kWheelCount; ++w) {
        // An axle along -x makes the wheel's forward +z, so a positive steering angle turns right.
        vehicle->addWheel(ToBullet(t.wheels[w]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                          t.suspensionRestLength, t.wheelRadius, tuning, w < kFrontWheels);
    }
    vehicle->resetSuspension();
    chassis_->vehicle = std::move(vehicle);
    chassis_->body = body;
    chassis_->generation = world.generation();
    return true;
}

void CarController::ReleaseVehicle() {
    chassis_->vehicle.reset();
    chassis_->body = nullptr;
    chassis_->raycaster.self = nullptr;
    groundedWheels = 0;
}

// ---- driving -----------------------------------------------------------------------------------

DriveCommand CarController::ReadDriver() {
    VehicleInputSource* chosen = nullptr;
    for (VehicleInputSource* source : gameObject().GetComponents<VehicleInputSource>())
        if (source->isActiveAndEnabled() && (!chosen || source->priority > chosen->priority)) chosen = source;
    if (!chosen) return {};
    DriveCommand command;
    try {
        command = chosen->ReadDrive(*this);
        warnedDriver_ = false;
    } catch (const std::exception& e) {
        // Once for a run of failures: the driver is asked fifty times a second.
        if (!warnedDriver_)
            Log::Error("Exception in " + chosen->GetType().name + ".ReadDrive on " + name() + ": " +
                       e.what());
        warnedDriver_ = true;
        return {};
    }
    command.throttle = Clamped(command.throttle, -1.0f, 1.0f);
    command.brake = Clamped(command.brake, 0.0f, 1.0f);
    command.steer = Clamped(command.steer, -1.0f, 1.0f);
    command.handBrake = Clamped(command.handBrake, 0.0f, 1.0f);
    return command;
}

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
    const DriveCommand command = canControl ? ReadDriver() : DriveCommand{};
    Drive(command, Time::fixedDeltaTime());
    RefreshReadouts();
}

void CarController::Drive(const DriveCommand& command, float dt) {
    const Tuning& t = chassis_->tuning;
    btRaycastVehicle& vehicle = *chassis_->vehicle;
    btRigidBody& body = *chassis_->body;
    const float forward = ForwardSpeed();

    throttleInput = command.throttle;
    handBrakeInput = command.handBrake;
    float brake = command.brake;
    float drive = 0.0f;
    // One pedal for both ways: against the motion it brakes, from a stop it drives.
    if (command.throttle < 0.0f) {
        if (forward > kStopSpeed) {
            brake = std::max(brake, -command.throttle);
        } else {
            reversing = true;
            drive = command.throttle;
        }
    } else if (command.throttle > 0.0f) {
        if (forward < -kStopSpeed) {
            brake = std::max(brake, command.throttle);
        } else {
            reversing = false;
            drive = command.throttle;
        }
    }
    brakeInput = brake;

    float force = 0.0f;  // N over the driven wheels, along the chassis' forward axis
    if (engineRunning && drive != 0.0f && brake < kBrakeCutsDrive) {
        // Full force pulls away; higher up the engine's power is what limits it.
        const float rolling = std::max(std::abs(forward), 1.0f);
        const float available = std::min(t.motorForce, t.enginePower * 1000.0f / rolling);
        if (drive > 0.0f)
            force = available * drive * Governor(forward, t.topSpeed / kKmhPerMps);
        else
            force =
                -available * kReverseDriveShare * -drive * Governor(-forward, t.reverseTopSpeed / kKmhPerMps);
    }
    int drivenCount = 0;
    for (int w = 0; w < kWheelCount; ++w) drivenCount += IsDriven(driveType, w) ? 1 : 0;
    const bool handBrakeOn = command.handBrake > 0.0f;
    // The driven wheels' share of the rolling resistance comes off the drive first.
    if (force != 0.0f) {
        const float resisted = t.rollingResistance * static_cast<float>(drivenCount) / kWheelCount;
        force = std::copysign(std::max(0.0f, std::abs(force) - resisted), force);
    }

    // Steering follows the input at its own pace; the range narrows with speed.
    const float step = t.steerSpeed * dt;
    steerInput += std::clamp(command.steer - steerInput, -step, step);
    steerInput = std::clamp(steerInput, -1.0f, 1.0f);
    steerAngle = steerInput * MaxSteerAngleAt(std::abs(forward) * kKmhPerMps);
    const float steerRadians = steerAngle * math_detail::kDegToRad;

    const Vector3 com = physics::IsFinite(Body()->centerOfMass) ? Body()->centerOfMass : Vector3(0.0f);
    const float mass = body.getInvMass() > 0 ? 1.0f / body.getInvMass() : 0.0f;
    for (int w = 0; w < kWheelCount; ++w) {
        btWheelInfo& wheel = vehicle.getWheelInfo(w);
        const bool front = w < kFrontWheels;
        wheel.m_chassisConnectionPointCS = ToBullet(t.wheels[w] - com);
        wheel.m_suspensionRestLength1 = t.suspensionRestLength;
        wheel.m_maxSuspensionTravelCm = t.suspensionRestLength * 100.0f;
        wheel.m_wheelsRadius = t.wheelRadius;
        wheel.m_suspensionStiffness = t.suspensionStiffness;
        wheel.m_wheelsDampingRelaxation = t.suspensionDamping;
        wheel.m_wheelsDampingCompression = t.suspensionCompression;
        wheel.m_frictionSlip = t.frictionSlip;
        wheel.m_rollInfluence = t.rollInfluence;
        wheel.m_maxSuspensionForce = mass * kGravity * kMaxSuspensionForceInWeights;
        wheel.m_steering = front ? steerRadians : 0.0f;

        const bool driven = IsDriven(driveType, w) && !(handBrakeOn && !front);
        const float wheelForce = driven && force != 0.0f ? force / static_cast<float>(drivenCount) : 0.0f;
        // A wheel that does not drive rolls against its brake: Bullet's brake is the largest
        // impulse per step that opposes the wheel's rolling, and it never pushes back.
        float resist = t.rollingResistance / kWheelCount;
        if (engineRunning && drive == 0.0f && IsDriven(driveType, w))
            resist += t.engineBraking / static_cast<float>(drivenCount);
        float brakeNewtons =
            resist + t.brakeForce * brake * (front ? kFrontBrakeShare : 1.0f - kFrontBrakeShare) / 2.0f;
        if (!front) brakeNewtons += t.handBrakeForce * command.handBrake / 2.0f;
        wheel.m_engineForce = wheelForce;
        wheel.m_brake = brakeNewtons * dt;
    }

    auto& physicsWorld = physics::PhysicsWorld::Get();
    chassis_->raycaster.physics = &physicsWorld;
    chassis_->raycaster.world = &physicsWorld.dynamicsWorld();
    vehicle.updateVehicle(dt);
    chassis_->raycaster.world = nullptr;  // the Bullet world may be made anew before the next step

    groundedWheels = 0;
    for (int w = 0; w < kWheelCount; ++w) {
        btWheelInfo& wheel = vehicle.getWheelInfo(w);
        if (wheel.m_raycastInfo.m_isInContact) ++groundedWheels;
        wheel.m_rotation = std::fmod(wheel.m_rotation, SIMD_2_PI);
    }

    // Air resistance grows with the square of the speed.
    const btVector3 velocity = body.getLinearVelocity();
    const btScalar airSpeed = velocity.length();
    if (t.airDrag > 0.0f && airSpeed > 0) body.applyCentralImpulse(-velocity * (t.airDrag * airSpeed * dt));
}

float CarController::ForwardSpeed() const {
    Rigidbody* rb = Body();
    if (!rb) return 0.0f;
    const float along = glm::dot(rb->velocity(), rb->rotation() * Vector3(0.0f, 0.0f, 1.0f));
    return std::isfinite(along) ? along : 0.0f;
}

void CarController::RefreshReadouts() {
    speed = std::abs(ForwardSpeed()) * kKmhPerMps;
}

// ---- every frame -------------------------------------------------------------------------------

void CarController::Update() {
    if (indicator == TurnIndicator::Off) {
        indicatorTimer = 0.0f;
    } else {
        indicatorTimer += Time::deltaTime();
        if (!(indicatorTimer < kIndicatorCycle)) indicatorTimer = std::fmod(indicatorTimer, kIndicatorCycle);
        if (indicatorTimer < 0.0f) indicatorTimer = 0.0f;
    }
    RefreshReadouts();
    PlaceWheelObjects();
}

Vector3 CarController::WheelCenter(int wheel) const {
    if (wheel < 0 || wheel >= kWheelCount) return transform().position();
    const Tuning& t = chassis_->tuning;
    if (!simulated()) {
        return transform().position() +
               transform().rotation() * (t.wheels[wheel] - Vector3(0.0f, t.suspensionRestLength, 0.0f));
    }
    const btWheelInfo& info = chassis_->vehicle->getWheelInfo(wheel);
    const btTransform& frame = chassis_->body->getCenterOfMassTransform();
    const btVector3 mount = frame * info.m_chassisConnectionPointCS;
    const btVector3 down = frame.getBasis() * info.m_wheelDirectionCS;
    return FromBullet(mount + down * info.m_raycastInfo.m_suspensionLength);
}

bool CarController::WheelGrounded(int wheel) const {
    if (wheel < 0 || wheel >= kWheelCount || !simulated()) return false;
    return chassis_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

void CarController::PlaceWheelObjects() {
    Transform* objects[kWheelCount] = {frontLeftWheelTransform.get(), frontRightWheelTransform.get(),
                                       rearLeftWheelTransform.get(), rearRightWheelTransform.get()};
    const bool live = simulated();
    const Quaternion chassis = transform().rotation();
    for (int w = 0; w < kWheelCount; ++w) {
        Transform* object = objects[w];
        if (!object) continue;
        const unsigned mask = 1u << w;
        if (transform().IsChildOf(*object)) {
            if (!(warnedWheelObject_ & mask))
                Log::Error("CarController on " + name() + ": wheel object " + object->name() +
                           " is the car or holds it; it is not moved");
            warnedWheelObject_ |= mask;
            continue;
        }
        warnedWheelObject_ &= ~mask;
        float steering = 0.0f;
        float rolled = 0.0f;
        if (live) {
            const btWheelInfo& info = chassis_->vehicle->getWheelInfo(w);
            steering = info.m_steering;
            rolled = info.m_rotation;
        }
        object->SetPosition(WheelCenter(w));
        object->SetRotation(chassis * glm::angleAxis(steering, Vector3(0.0f, 1.0f, 0.0f)) *
                            glm::angleAxis(rolled, Vector3(1.0f, 0.0f, 0.0f)));
    }
}

// ---- engine, indicators ------------------------------------------------------------------------

void CarController::StartEngine() {
    engineRunning = true;
}
void CarController::StopEngine() {
    engineRunning = false;
}

void CarController::SetIndicator(TurnIndicator state) {
    if (state != indicator) indicatorTimer = 0.0f;
    indicator = state;
}

void CarController::ToggleIndicator(TurnIndicator state) {
    SetIndicator(indicator == state ? TurnIndicator::Off : state);
}

bool CarController::leftIndicatorOn() const {
    return indicator == TurnIndicator::Left || indicator == TurnIndicator::All;
}
bool CarController::rightIndicatorOn() const {
    return indicator == TurnIndicator::Right || indicator == TurnIndicator::All;
}
bool CarController::indicatorLampLit() const {
    return indicator != TurnIndicator::Off && indicatorTimer < kIndicatorCycle / 2.0f;
}

void CarController::MakeActiveVehicle() {
    VehicleManager::SetActiveVehicle(this);
}

}  // namespace engine::vehicle
