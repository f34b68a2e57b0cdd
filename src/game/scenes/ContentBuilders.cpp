#include "game/scenes/ContentBuilders.h"

#include "derby/JointsManager.h"
#include "derby/MirrorBreak.h"
#include "derby/PartRenderer.h"
#include "derby/VehicleEffect.h"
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
#include "platform/services/Log.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarInput.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using engine::Vector3;

GameObject* PlaceBox(const content::BoxRecord& box, GameObject* parent, bool trigger) {
    return MakeBox(box.name, parent, box.positionM, box.sizeM, trigger);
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
    for (const content::BoxRecord& prop : level.props) PlaceBox(prop, root, false);

    auto* completeZone = PlaceBox(level.completion, root, true)->AddComponent<GameComplete>();
    auto* checker = PlaceBox(level.check, root, true)->AddComponent<GameCompleteCheck>();
    checker->_GC = completeZone;
    checker->OnCompleteReward = level.checkRewardCoins;

    for (const content::BoxRecord& obstacle : level.obstacles) PlaceBox(obstacle, root, false)->tag = "Col";

    if (level.fail) {
        GameObject* marker = GameObject::Create(level.fail->name + "Sign", &root->transform());
        marker->transform().SetLocalPosition(level.fail->positionM);
        PlaceBox(*level.fail, root, true)->AddComponent<GameFailed>()->Col = marker;
    }
    built.course = level.waypointsM;
    return built;
}

GameObject* BuildVehicle(const content::VehicleRecord& vehicle, Vector3 parking) {
    GameObject* car = GameObject::Create(vehicle.name);
    car->tag = "Player";
    car->transform().SetLocalPosition(parking);
    auto* body = car->AddComponent<engine::BoxCollider>();
    body->SetSize(vehicle.bodySizeM);
    body->SetCenter(vehicle.bodyCenterM);
    auto* rb = car->AddComponent<engine::Rigidbody>();
    rb->mass = 1200.0f;
    ApplyTuned(*rb, vehicle.rigidbody);
    ApplyTuned(*car->AddComponent<engine::vehicle::CarController>(), vehicle.car);
    car->AddComponent<engine::vehicle::CarInput>();
    car->AddComponent<GameFailOnObjects>();
    auto* effect = car->AddComponent<VehicleEffect>();

    GameObject* shell = GameObject::Create("Shell", &car->transform());
    shell->transform().SetLocalPosition(body->center());
    effect->Meshes.push_back(shell);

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
        auto* joints = go->AddComponent<JointsManager>();
        if (part.mirror) {
            go->AddComponent<PartRenderer>()->sharedMaterial = part.material;
            auto* mirror = go->AddComponent<MirrorBreak>();
            mirror->brokenMaterial = part.brokenMaterial;
            if (part.shatterForceN) mirror->breakForce = *part.shatterForceN;
            joints->mirrorBreak = mirror;
        }
    }
    return car;
}

}  // namespace zunk::scenes
