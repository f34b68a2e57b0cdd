/*
 * Turns the chosen level into a chase: it removes the level's finish zones, adds an opponent car
 * with a course to flee along, and ties the breaking of its parts to a health value shown on the
 * HUD. One ChaseDamageManager on the opponent links these: the parts report to it, it holds the
 * smoke and the slider, and ChaseComplete watches it to end the level. AddChase runs the sequence;
 * the other public functions are steps it shares with other callers.
 */
#include "game/scenes/ChaseSceneParts.h"

#include "derby/ChaseDamageManager.h"
#include "derby/ChaseJointsManager.h"
#include "derby/ChaseMirrorBreak.h"
#include "derby/PartRenderer.h"
#include "game/scenes/ContentBuilders.h"
#include "game/scenes/SceneLook.h"
#include "game/scenes/UiBuilder.h"
#include "level/ChaseComplete.h"
#include "level/GameComplete.h"
#include "level/GameCompleteCheck.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using engine::Vector3;

}  // namespace

// Dark puffs over the bonnet, seen from the chase camera behind and above.
GameObject* AddWreckSmoke(GameObject& car, const content::VehicleRecord& vehicle) {
    GameObject* smoke = GameObject::Create("WreckSmoke", &car.transform());
    // The origin of the smoke is the top of the body, 0.3 of its length ahead of the centre: for a
    // body 4 m long, 1.2 m forward.
    const Vector3 top =
        vehicle.bodyCenterM + Vector3(0.0f, vehicle.bodySizeM.y * 0.5f, vehicle.bodySizeM.z * 0.3f);
    const Vector3 puffs[] = {
        {0.0f, 0.6f, 0.0f}, {0.4f, 1.5f, -0.3f}, {-0.3f, 2.5f, -0.6f}, {0.2f, 3.6f, -1.0f}};
    // This is a radius, doubled for the mesh, so the four puffs measure 0.9, 1.3, 1.7 and 2.1 m
    // across as they rise and trail back.
    float size = 0.45f;
    for (std::size_t i = 0; i < std::size(puffs); ++i) {
        GameObject* puff = GameObject::Create("Puff" + std::to_string(i), &smoke->transform());
        puff->transform().SetLocalPosition(top + puffs[i]);
        auto* renderer = puff->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::PrimitiveMesh(engine::PrimitiveType::Sphere);
        renderer->material = look::Material("Smoke");
        renderer->meshSize = Vector3(size * 2.0f);
        size += 0.2f;
    }
    return smoke;
}

namespace {

// The opponent's health on the HUD, bottom centre, clear of the timer, coins and damage panel.
engine::Slider* AddHealthBar(GameObject& canvas, GameObject*& holder) {
    // The whole panel goes back through `holder`, so the caller can show or hide the caption
    // together with the bar; the slider itself is the return value.
    holder = ui::MakeRect("OpponentHealth", canvas, {0, -300}, {460, 90});
    ui::MakeLabel("OpponentHealthLabel", *holder, "Opponent", {0, 22}, {460, 40}, 30);
    GameObject* track = ui::MakeRect("OpponentHealthBar", *holder, {0, -20}, {440, 26});
    track->AddComponent<engine::Image>()->color = {0.15f, 0.15f, 0.17f, 0.9f};
    auto* slider = track->AddComponent<engine::Slider>();
    // The slider is a display, so the player must not be able to drag it.
    slider->interactable = false;
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
    GameObject* fill = ui::MakePanel("OpponentHealthFill", *track, {0.9f, 0.15f, 0.1f, 1.0f});
    fill->GetComponent<engine::Image>()->raycastTarget = false;
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->value = 1.0f;
    slider->UpdateVisuals();
    return slider;
}

}  // namespace

// Parts are matched to the car's direct children by name, and a record without such a child is
// skipped. Call this once per car: each call multiplies the break forces again and adds another
// set of components. A joint of 8000 at scale 0.5 becomes 4000, and a second call would make it
// 2000.
void WireRamming(GameObject& car, const content::VehicleRecord& vehicle, int jointDamage,
                 float breakForceScale, ChaseDamageManager& health) {
    for (const content::PartRecord& part : vehicle.parts) {
        GameObject* go = nullptr;
        for (engine::Transform* child : car.transform().children())
            if (child->gameObject().name == part.name) go = &child->gameObject();
        if (!go) continue;
        if (auto* hinge = go->GetComponent<engine::HingeJoint>()) hinge->breakForce *= breakForceScale;
        if (auto* fixed = go->GetComponent<engine::FixedJoint>()) fixed->breakForce *= breakForceScale;
        auto* joints = go->AddComponent<ChaseJointsManager>();
        joints->carDamage = &health;
        joints->jointDamageValue = jointDamage;
        if (part.mirror) {
            auto* mirror = go->AddComponent<ChaseMirrorBreak>();
            mirror->brokenMaterial = part.brokenMaterial;
            mirror->damageManager = &health;
            // The mirror's own shatter force is taken as recorded, without breakForceScale; when
            // the record has none, the component keeps its default.
            if (part.shatterForceN) mirror->breakForce = *part.shatterForceN;
        }
    }
}

// Looks at the direct children of each level object and destroys those carrying either finish
// component; the level objects themselves are kept. Empty entries are skipped.
void RemoveZones(LevelInfo& info) {
    for (const auto& object : info.levelObjects) {
        GameObject* root = object.get();
        if (!root) continue;
        for (engine::Transform* child : root->transform().children()) {
            GameObject& zone = child->gameObject();
            if (zone.GetComponent<GameComplete>() || zone.GetComponent<GameCompleteCheck>())
                engine::Destroy(&zone);
        }
    }
}

// With three vehicles, 2 is returned as it is, while 3 and -1 are logged and give 0. When `count`
// is 0 the result is not a valid index either, so callers must rule out an empty list first, as
// AddChase does.
std::size_t OpponentVehicle(int wanted, std::size_t count, int level) {
    if (wanted >= 0 && static_cast<std::size_t>(wanted) < count) return static_cast<std::size_t>(wanted);
    engine::Log::Error("Level " + std::to_string(level) + ": the opponent's vehicle " +
                       std::to_string(wanted) + " is not among the " + std::to_string(count) +
                       " vehicles; it drives vehicle 0");
    return 0;
}

// The index has to fit both lists because callers use it on both: with 10 level records but 8
// level infos, a stored 8 gives -1. When nothing is stored, level 0 is taken.
int ChosenLevelOf(const std::vector<content::LevelRecord>& levels, const GameController& controller) {
    const int stored = engine::PlayerPrefs::GetInt("SelectedLevel", 0);
    if (stored < 0 || static_cast<std::size_t>(stored) >= levels.size() ||
        static_cast<std::size_t>(stored) >= controller.levelsInfo.size())
        return -1;
    return stored;
}

void AddChase(const std::vector<content::LevelRecord>& levels,
              const std::vector<content::VehicleRecord>& vehicles, GameController& controller,
              GameObject& canvas, engine::FollowTargetCamera& view) {
    const int stored = ChosenLevelOf(levels, controller);
    if (stored < 0) return;
    const content::LevelRecord& level = levels[static_cast<std::size_t>(stored)];
    // Both exits come before anything is changed, so a level without a chase keeps its finish
    // zones.
    if (!level.chase || vehicles.empty()) return;
    const content::ChaseRecord& chase = *level.chase;
    const std::size_t carIndex = OpponentVehicle(chase.vehicle, vehicles.size(), stored);
    const content::VehicleRecord& vehicle = vehicles[carIndex];
    // A reference into the controller's vector, used several times below; nothing in between may
    // add to levelsInfo, or it would dangle.
    LevelInfo& info = controller.levelsInfo[static_cast<std::size_t>(stored)];
    RemoveZones(info);

    GameObject* car = BuildOpponentCar(vehicle, chase.startPositionM, chase.startHeadingDeg, "Opponent");
    info.levelObjects.push_back(car);
    // The result is used unchecked, so BuildOpponentCar has to supply an AIDriver.
    auto* driver = car->GetComponent<engine::vehicle::AIDriver>();
    driver->targetSpeed = chase.fleeSpeedKmh;
    driver->loop = true;
    driver->SetEnabled(false);  // it flees once play starts
    // The course is an object of its own and not a child of the car, as waypoints under the car
    // would move along with it and never be reached.
    GameObject* course = GameObject::Create("OpponentCourse");
    info.levelObjects.push_back(course);
    for (std::size_t i = 0; i < chase.courseM.size(); ++i) {
        GameObject* point = GameObject::Create("OpponentWaypoint" + std::to_string(i), &course->transform());
        point->transform().SetLocalPosition(chase.courseM[i]);
        driver->waypoints.push_back(&point->transform());
    }

    // Created before the bar, the joints and the end object, because each of them is connected to
    // it below.
    auto* health = car->AddComponent<ChaseDamageManager>();
    health->totalHealthValue = chase.health;
    health->Smoke = AddWreckSmoke(*car, vehicle);
    GameObject* bar = nullptr;
    health->healthSlider = AddHealthBar(canvas, bar);
    // The bar shows health as a share of kFullHealth, not of this chase's own starting value, so
    // an opponent with half of kFullHealth starts at 0.5. This replaces the full bar set by
    // AddHealthBar.
    health->healthSlider->value = static_cast<float>(chase.health) / ChaseDamageManager::kFullHealth;
    health->Canvas = bar;
    WireRamming(*car, vehicle, chase.jointDamage, chase.breakForceScale, *health);

    GameObject* end = GameObject::Create("ChaseComplete");
    end->SetActive(false);
    auto* complete = end->AddComponent<ChaseComplete>();
    complete->opponent = health;
    complete->OnCompleteReward = level.checkRewardCoins;
    complete->view = &view;
    // The end object draws nothing itself but joins the same list as the bar, so whatever the
    // controller does with its play interface reaches both.
    controller.GP_UI.push_back(bar);
    controller.GP_UI.push_back(end);

    // The autopilot rams the opponent instead of driving the level's course.
    for (const auto& candidate : controller.vehicles)
        if (GameObject* go = candidate.get())
            if (auto* autopilot = go->GetComponent<engine::vehicle::AIDriver>())
                autopilot->pursuitTarget = &car->transform();
}

}  // namespace zunk::scenes
