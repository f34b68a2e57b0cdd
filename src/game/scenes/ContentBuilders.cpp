#include "game/scenes/ContentBuilders.h"

#include <array>
#include <memory>

#include "derby/JointsManager.h"
#include "derby/MirrorBreak.h"
#include "derby/PartRenderer.h"
#include "derby/VehicleEffect.h"
#include "game/scenes/CheckpointSceneParts.h"
#include "game/scenes/SceneLook.h"
#include "garage/TyreSpin.h"
#include "garage/VehicleController.h"
#include "level/GameComplete.h"
#include "level/GameCompleteCheck.h"
#include "level/GameFailOnObjects.h"
#include "level/GameFailed.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/VisibleBody.h"
#include "platform/services/Log.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarInput.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kFanDegPerSecond = 720.0f;

GameObject* PlaceBox(const content::BoxRecord& box, GameObject* parent, bool trigger) {
    return MakeBox(box.name, parent, box.positionM, box.sizeM, trigger);
}

// A trigger zone, drawn see-through unless the level hides it.
GameObject* PlaceZone(const content::BoxRecord& box, GameObject* parent, std::string_view material) {
    GameObject* zone = PlaceBox(box, parent, true);
    if (box.visible) look::Show(*zone, material);
    return zone;
}

// Where a car's wheels are mounted (its own space) and how big they are.
struct WheelMounts {
    std::array<Vector3, 4> positions;
    float radius;
};

WheelMounts MountsOf(const engine::vehicle::CarController& controller) {
    return {{controller.frontLeftWheelPosition, controller.frontRightWheelPosition,
             controller.rearLeftWheelPosition, controller.rearRightWheelPosition},
            controller.wheelRadius};
}

// The four wheels: an object at each wheel centre, with a tyre lying across the car (the
// cylinder stands on y, so it is turned onto x). Front left, front right, rear left, rear right.
std::array<engine::Transform*, 4> AddWheels(GameObject& car, const WheelMounts& mounts) {
    const char* names[] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    std::array<engine::Transform*, 4> wheels{};
    const float diameter = mounts.radius * 2.0f;
    for (std::size_t w = 0; w < wheels.size(); ++w) {
        GameObject* wheel = GameObject::Create(names[w], &car.transform());
        wheel->transform().SetLocalPosition(mounts.positions[w]);
        GameObject* tyre = GameObject::Create(std::string(names[w]) + "Tyre", &wheel->transform());
        tyre->transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
        auto* renderer = tyre->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::PrimitiveMesh(engine::PrimitiveType::Cylinder);
        renderer->material = look::Material("Tyre");
        renderer->meshSize = Vector3(diameter, 0.25f, diameter);
        wheels[w] = &wheel->transform();
    }
    return wheels;
}

// The car controller turns and steers the wheels.
void AddDrivenWheels(GameObject& car, engine::vehicle::CarController& controller) {
    const std::array<engine::Transform*, 4> wheels = AddWheels(car, MountsOf(controller));
    controller.frontLeftWheelTransform = wheels[0];
    controller.frontRightWheelTransform = wheels[1];
    controller.rearLeftWheelTransform = wheels[2];
    controller.rearRightWheelTransform = wheels[3];
}

// The body, drawn on the car's first child ("Shell"), where the VehicleController finds the
// paint. Each car gets a material of its own, made anew with the scene: the stored colour choice
// repaints it, and no other car nor a later load.
GameObject* AddShell(GameObject& car, const content::VehicleRecord& vehicle, Vector3 center, Vector3 size) {
    GameObject* shell = GameObject::Create("Shell", &car.transform());
    shell->transform().SetLocalPosition(center);
    auto* bodyLook = shell->AddComponent<engine::MeshRenderer>();
    bodyLook->mesh = engine::PrimitiveMesh(engine::PrimitiveType::Box);
    auto paint = std::make_shared<engine::Material>(vehicle.name + "Paint", vehicle.paint);
    bodyLook->material = paint;
    bodyLook->meshSize = size;
    return shell;
}

const std::shared_ptr<engine::Material>& PaintOf(const GameObject& shell) {
    return shell.GetComponent<engine::MeshRenderer>()->material;
}

// Mirrors in their glass, doors and the bonnet in the car's paint, the rest in trim.
std::shared_ptr<engine::Material> PartMaterial(const content::PartRecord& part,
                                               const std::shared_ptr<engine::Material>& paint) {
    if (part.mirror) return look::Material(part.material);
    if (part.joint == content::PartJoint::Hinge) return paint;
    return look::Material("Trim");
}

// The values were range-checked when the content was read; the field table sets them.
void ApplyTuned(engine::Component& target, const std::vector<content::TunedField>& fields) {
    const engine::TypeInfo& type = target.GetType();
    for (const content::TunedField& tuned : fields) {
        const engine::FieldInfo* field = type.FindField(tuned.field);
        const std::string text = std::visit(
            [](const auto& v) -> std::string {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    return v;
                else
                    return engine::FieldCodec<T>::ToText(v);
            },
            tuned.value);
        if (!field || field->isStatic || !field->set(&target, text))
            engine::Log::Error(type.name + "." + tuned.field + " cannot be set to " + text);
    }
}

// The radiator fan that runs while the engine does, inside the body. The driver and the
// steering wheel come with the chosen character's seated model.
void AddCabin(GameObject& car, const content::VehicleRecord& vehicle) {
    const Vector3 body = vehicle.bodySizeM;
    const Vector3 center = vehicle.bodyCenterM;
    GameObject* fan = GameObject::Create("RadiatorFan", &car.transform());
    fan->transform().SetLocalPosition(center + Vector3(0.0f, 0.0f, 0.42f * body.z));
    auto* spin = fan->AddComponent<TyreSpin>();
    spin->z = 1.0f;
    spin->speed = kFanDegPerSecond;
}

}  // namespace

GameObject* MakeBox(const std::string& name, GameObject* parent, Vector3 position, Vector3 size,
                    bool trigger) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    go->transform().SetLocalPosition(position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
}

BuiltLevel BuildLevel(const content::LevelRecord& level, int index) {
    const std::string number = std::to_string(index);
    BuiltLevel built;
    built.info.timeLimitS = level.timeLimitS;
    if (level.empty) {
        GameObject* startPoint = GameObject::Create("Start" + number);
        startPoint->transform().SetLocalPosition(level.startPositionM);
        built.info.playerPos = &startPoint->transform();
        return built;
    }
    GameObject* root = GameObject::Create("Level" + number);
    GameObject* startPoint = GameObject::Create("Start" + number);
    startPoint->transform().SetLocalPosition(level.startPositionM);
    startPoint->transform().SetLocalRotation(
        engine::QuaternionFromEuler(Vector3(0.0f, level.startHeadingDeg, 0.0f)));
    built.info.playerPos = &startPoint->transform();
    built.info.levelObjText = level.objective;
    built.info.SkyBox = level.sky;
    built.info.levelObjects.push_back(root);
    for (const content::BoxRecord& prop : level.props) look::Show(*PlaceBox(prop, root, false), "Prop");

    auto* completeZone = PlaceZone(level.completion, root, "CompletionZone")->AddComponent<GameComplete>();
    auto* checker = PlaceZone(level.check, root, "CheckZone")->AddComponent<GameCompleteCheck>();
    checker->_GC = completeZone;
    checker->OnCompleteReward = level.checkRewardCoins;
    AddCheckpoints(level, *root, built.info, completeZone->gameObject());

    for (const content::BoxRecord& obstacle : level.obstacles) {
        GameObject* go = PlaceBox(obstacle, root, false);
        go->tag = "Col";
        look::Show(*go, "Obstacle");
    }

    if (level.fail) {
        GameObject* marker = GameObject::Create(level.fail->name + "Sign", &root->transform());
        marker->transform().SetLocalPosition(level.fail->positionM);
        PlaceZone(*level.fail, root, "FailZone")->AddComponent<GameFailed>()->Col = marker;
    }
    built.course = level.waypointsM;
    return built;
}

namespace {

// What a player's car and an opponent's share: the body and its physics, the drive, the shell,
// the wheels, the cabin and the breakable parts on their joints.
struct CarBody {
    GameObject* car;
    GameObject* shell;
    engine::vehicle::CarController* controller;
    std::vector<GameObject*> parts;  // in the order of vehicle.parts
};

CarBody BuildCarBody(const content::VehicleRecord& vehicle, Vector3 position, const std::string& name) {
    GameObject* car = GameObject::Create(name);
    car->transform().SetLocalPosition(position);
    auto* body = car->AddComponent<engine::BoxCollider>();
    body->SetSize(vehicle.bodySizeM);
    body->SetCenter(vehicle.bodyCenterM);
    auto* rb = car->AddComponent<engine::Rigidbody>();
    rb->mass = 1200.0f;
    ApplyTuned(*rb, vehicle.rigidbody);
    auto* controller = car->AddComponent<engine::vehicle::CarController>();
    ApplyTuned(*controller, vehicle.car);
    GameObject* shell = AddShell(*car, vehicle, body->center(), body->size());
    const auto paint = PaintOf(*shell);
    AddDrivenWheels(*car, *controller);
    AddCabin(*car, vehicle);

    CarBody built{car, shell, controller, {}};
    for (const content::PartRecord& part : vehicle.parts) {
        GameObject* go = MakeBox(part.name, car, part.positionM, part.sizeM, false);
        go->AddComponent<engine::Rigidbody>()->mass = part.massKg;
        if (part.joint == content::PartJoint::Hinge) {
            auto* hinge = go->AddComponent<engine::HingeJoint>();
            hinge->connectedBody = rb;
            hinge->anchor = part.anchorM;
            hinge->axis = part.axis;
            hinge->breakForce = part.breakForceN;
        } else {
            auto* fixed = go->AddComponent<engine::FixedJoint>();
            fixed->connectedBody = rb;
            fixed->breakForce = part.breakForceN;
        }
        engine::AddVisibleBody(*go, PartMaterial(part, paint));
        if (part.mirror) {
            if (!part.brokenMaterial.empty()) look::Material(part.brokenMaterial);  // ready for the shatter
            go->AddComponent<PartRenderer>()->sharedMaterial = part.material;
        }
        built.parts.push_back(go);
    }
    return built;
}

}  // namespace

GameObject* BuildVehicle(const content::VehicleRecord& vehicle, Vector3 parking, int number) {
    const CarBody built = BuildCarBody(vehicle, parking, vehicle.name);
    GameObject* car = built.car;
    car->tag = "Player";
    car->AddComponent<engine::vehicle::CarInput>();
    car->AddComponent<GameFailOnObjects>();
    // The body is drawn on the shell, so the spawn blink shows.
    car->AddComponent<VehicleEffect>()->Meshes.push_back(built.shell);
    auto* looks = car->AddComponent<VehicleController>();
    looks->CarId = number;
    looks->y = 0.0f;  // no turntable on the road

    for (std::size_t i = 0; i < vehicle.parts.size(); ++i) {
        const content::PartRecord& part = vehicle.parts[i];
        auto* joints = built.parts[i]->AddComponent<JointsManager>();
        if (part.mirror) {
            auto* mirror = built.parts[i]->AddComponent<MirrorBreak>();
            mirror->brokenMaterial = part.brokenMaterial;
            if (part.shatterForceN) mirror->breakForce = *part.shatterForceN;
            joints->mirrorBreak = mirror;
        }
    }
    return car;
}

GameObject* BuildOpponentCar(const content::VehicleRecord& vehicle, Vector3 position, float headingDeg,
                             const std::string& name) {
    const CarBody built = BuildCarBody(vehicle, position, name);
    built.car->tag = kOpponentTag;
    built.car->transform().SetLocalRotation(engine::QuaternionFromEuler(Vector3(0.0f, headingDeg, 0.0f)));
    built.car->AddComponent<engine::vehicle::AIDriver>();
    return built.car;
}

GameObject* BuildShowroomCar(const content::VehicleRecord& vehicle, Vector3 position, int number) {
    GameObject* car = GameObject::Create(vehicle.name);
    car->transform().SetLocalPosition(position);
    const auto paint = PaintOf(*AddShell(*car, vehicle, vehicle.bodyCenterM, vehicle.bodySizeM));
    auto* looks = car->AddComponent<VehicleController>();
    looks->CarId = number;
    // The wheels stand where the car's controller would mount them; a controller of its own,
    // on no object, reads them from the tuning.
    engine::vehicle::CarController tuned;
    ApplyTuned(tuned, vehicle.car);
    AddWheels(*car, MountsOf(tuned));
    for (const content::PartRecord& part : vehicle.parts) {
        GameObject* go = GameObject::Create(part.name, &car->transform());
        go->transform().SetLocalPosition(part.positionM);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::PrimitiveMesh(engine::PrimitiveType::Box);
        renderer->material = PartMaterial(part, paint);
        renderer->meshSize = part.sizeM;
    }
    return car;
}

}  // namespace zunk::scenes
