/*
 * Turns the chosen level into a derby arena when its record has a derby part. AddDerby reads the
 * player's stored choices through the small Derby functions, walls the arena in, gives the
 * player's car health, and sets the opponents in a ring facing the centre. Each opponent gets
 * health, a fallback round to drive and, once all cars exist, the list of rivals. A DerbyComplete
 * object ties the fight together: it holds the player's health, the opponents' health, the reward
 * and the text for the opponents left. It needs the controller's vehicles and levelsInfo to be
 * filled beforehand.
 */
#include "game/scenes/DerbySceneParts.h"

#include <cmath>

#include "derby/DerbyDamageManager.h"
#include "derby/DerbyTargeting.h"
#include "game/scenes/ChaseSceneParts.h"
#include "game/scenes/ContentBuilders.h"
#include "game/scenes/EventAtmosphere.h"
#include "game/scenes/SceneLook.h"
#include "game/scenes/UiBuilder.h"
#include "level/DerbyComplete.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/AIDriver.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kWallHeightM = 2.0f;
constexpr float kWallThicknessM = 1.0f;
// The position in this list is the number stored as "SelectedEvent", so reordering the names would
// change what a stored choice means.
constexpr const char* kEventNames[] = {"Last Man Standing", "Death Match", "Demo Derby", "Rock Bottom"};

void AddWalls(GameObject& arena, const content::DerbyRecord& derby) {
    // Moved out by half a thickness, each wall has its inner face exactly on the arena's edge, and
    // the extra length closes the corners. For a 40 m arena the walls are centred 20.5 m out, with
    // inner faces at 20 m, and are 42 m long.
    const float half = derby.sizeM * 0.5f + kWallThicknessM * 0.5f;
    const float length = derby.sizeM + 2.0f * kWallThicknessM;
    const struct {
        const char* name;
        Vector3 offset;
        Vector3 size;
    } walls[] = {{"WallNorth", {0, 0, half}, {length, kWallHeightM, kWallThicknessM}},
                 {"WallSouth", {0, 0, -half}, {length, kWallHeightM, kWallThicknessM}},
                 {"WallEast", {half, 0, 0}, {kWallThicknessM, kWallHeightM, length}},
                 {"WallWest", {-half, 0, 0}, {kWallThicknessM, kWallHeightM, length}}};
    // Boxes are placed by their centre, so half the height is added to stand them on the level of
    // centerM.
    for (const auto& wall : walls)
        look::Show(*MakeBox(wall.name, &arena,
                            derby.centerM + wall.offset + Vector3(0.0f, kWallHeightM * 0.5f, 0.0f), wall.size,
                            false),
                   "Prop");
}

// Round the inside of the arena, for a car with no one left to ram.
void AddRound(GameObject& arena, engine::vehicle::AIDriver& driver, const content::DerbyRecord& derby,
              int car) {
    // The corners are children of the arena, since the driver's waypoints refer to their
    // transforms and need them to stay around. In a 40 m arena they lie 12 m from the centre on
    // each axis, visited north-east, south-east, south-west, north-west and, with loop set, over
    // again.
    GameObject* round = GameObject::Create("ArenaRound" + std::to_string(car), &arena.transform());
    const float r = derby.sizeM * 0.3f;
    const Vector3 corners[] = {{r, 0, r}, {r, 0, -r}, {-r, 0, -r}, {-r, 0, r}};
    for (std::size_t i = 0; i < std::size(corners); ++i) {
        GameObject* point = GameObject::Create("Corner" + std::to_string(i), &round->transform());
        point->transform().SetPosition(derby.centerM + corners[i]);
        driver.waypoints.push_back(&point->transform());
    }
    driver.loop = true;
}

// The health component comes first because WireRamming needs it to connect the car's ramming to.
// breakForceScale is 1 for a car that keeps its own break forces.
DerbyDamageManager& AddHealth(GameObject& car, const content::VehicleRecord& vehicle,
                              const content::DerbyRecord& derby, int jointDamage, float breakForceScale) {
    auto* health = car.AddComponent<DerbyDamageManager>();
    health->totalHealthValue = derby.health;
    health->Smoke = AddWreckSmoke(car, vehicle);
    WireRamming(car, vehicle, jointDamage, breakForceScale, *health);
    return *health;
}

}  // namespace

// A number outside the list gives the first name, so the result is always a usable title.
std::string DerbyEventName(int event) {
    return event >= 0 && event < static_cast<int>(std::size(kEventNames)) ? kEventNames[event]
                                                                          : kEventNames[0];
}

// An unset choice reads as 0 and is judged like any other number. The level's own count is
// returned as it is, without the range check.
int DerbyOpponents(int levelDefault) {
    const int chosen = engine::PlayerPrefs::GetInt("OpponentsNum", 0);
    if (chosen >= content::kMinDerbyOpponents && chosen <= content::kMaxDerbyOpponents) return chosen;
    engine::Log::Info("Derby: \"OpponentsNum\" " + std::to_string(chosen) +
                      " is not a number of opponents from " + std::to_string(content::kMinDerbyOpponents) +
                      " to " + std::to_string(content::kMaxDerbyOpponents) + "; the arena's " +
                      std::to_string(levelDefault) + " fight");
    return levelDefault;
}

// The result is always a valid position in kEventNames. An unset choice is quietly event 0, while
// a stored 4 is logged as an error and also becomes 0.
int DerbyEvent() {
    const int chosen = engine::PlayerPrefs::GetInt("SelectedEvent", 0);
    if (chosen >= 0 && chosen < static_cast<int>(std::size(kEventNames))) return chosen;
    engine::Log::Error("Derby: \"SelectedEvent\" " + std::to_string(chosen) + " names no event; " +
                       kEventNames[0] + " is played");
    return 0;
}

// HasKey tells an unset value from a stored 0. The level's damage is used both when nothing is
// stored and when ScaledJointDamage gives no result.
int DerbyJointDamage(int levelDamage) {
    if (!engine::PlayerPrefs::HasKey("DamageValue")) return levelDamage;
    return ScaledJointDamage(levelDamage, engine::PlayerPrefs::GetFloat("DamageValue"),
                             "Derby: \"DamageValue\"")
        .value_or(levelDamage);
}

// The early returns come before any change, so a level without a derby, or a game without cars,
// leaves the scene and the controller as they were.
void AddDerby(const std::vector<content::LevelRecord>& levels,
              const std::vector<content::VehicleRecord>& vehicles, GameController& controller,
              GameObject& canvas) {
    const int stored = ChosenLevelOf(levels, controller);
    if (stored < 0) return;
    const content::LevelRecord& level = levels[static_cast<std::size_t>(stored)];
    if (!level.derby || vehicles.empty() || controller.vehicles.empty()) return;
    const content::DerbyRecord& derby = *level.derby;
    // levelsInfo is indexed with the level's number in levels, so both must be in the same order.
    LevelInfo& info = controller.levelsInfo[static_cast<std::size_t>(stored)];
    RemoveZones(info);
    const int opponents = DerbyOpponents(derby.opponents);
    const int jointDamage = DerbyJointDamage(derby.jointDamage);
    info.levelObjText = DerbyEventName(DerbyEvent()) + ": " + level.objective;

    GameObject* arena = GameObject::Create("Arena");
    // As one of the level's objects, the arena is handled along with the rest of the level; the
    // opponents' cars join the same list below.
    info.levelObjects.push_back(arena);
    AddWalls(*arena, derby);
    ApplyEventAtmosphere();

    const int chosenCar = engine::PlayerPrefs::GetInt("SelectedVehicleNum", 0);
    // A stored number that fits no car falls back to the first one.
    const std::size_t playerIndex =
        chosenCar >= 0 && static_cast<std::size_t>(chosenCar) < controller.vehicles.size() ? chosenCar : 0;
    GameObject* player = controller.vehicles[playerIndex].get();
    // If there are fewer records than cars, the last record stands in: with 5 cars and 3 records,
    // car 4 uses record 2. The check for empty vehicles above keeps size() - 1 from wrapping
    // round.
    const content::VehicleRecord& playerRecord = vehicles[std::min(playerIndex, vehicles.size() - 1)];
    // The player's car keeps its own break forces: the arena's scale makes the opponents' brittle.
    DerbyDamageManager& playerHealth = AddHealth(*player, playerRecord, derby, jointDamage, 1.0f);

    auto* end = GameObject::Create("DerbyComplete")->AddComponent<DerbyComplete>();
    // Kept inactive while its opponents and text are still being filled in.
    end->gameObject().SetActive(false);
    end->player = &playerHealth;
    end->OnCompleteReward = level.checkRewardCoins;
    // The player must stay first: the player's own rivals are taken from the second entry on.
    std::vector<engine::Ref<GameObject>> everyone{player};
    std::vector<GameObject*> cars;
    for (int i = 1; i <= opponents; ++i) {
        // The circle is cut into one slot more than there are opponents, and slot 0, due south,
        // stays free. Three opponents stand at 90, 180 and 270 degrees: east, north and west of
        // the centre.
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(opponents + 1);
        const Vector3 offset(std::sin(angle), 0.0f, -std::cos(angle));
        const Vector3 at = derby.centerM + offset * (derby.sizeM * 0.35f);
        // The heading of the direction back to the centre, in degrees: the car in the east, at
        // offset (1, 0, 0), gets -90 and faces west.
        const float facing = std::atan2(-offset.x, -offset.z) * 57.29578f;
        // Without a list in the level, opponents go through all vehicles from the second on: with
        // four vehicles 1, 2, 3, 0. With a list they go through it from its start and begin again
        // when it runs out.
        const int wanted = derby.vehicles.empty()
                               ? i % static_cast<int>(vehicles.size())
                               : derby.vehicles[static_cast<std::size_t>(i - 1) % derby.vehicles.size()];
        const content::VehicleRecord& record = vehicles[OpponentVehicle(wanted, vehicles.size(), stored)];
        GameObject* car = BuildOpponentCar(record, at, facing, "Opponent" + std::to_string(i));
        info.levelObjects.push_back(car);
        auto* driver = car->GetComponent<engine::vehicle::AIDriver>();
        driver->SetEnabled(false);  // it fights once play starts
        AddRound(*arena, *driver, derby, i);
        end->opponents.push_back(&AddHealth(*car, record, derby, jointDamage, derby.breakForceScale));
        everyone.push_back(car);
        cars.push_back(car);
    }
    // A second loop, because each car copies the list: inside the first one, Opponent1 would know
    // only the player and itself. The copy includes the car's own entry.
    for (GameObject* car : cars) car->AddComponent<DerbyTargeting>()->rivals = everyone;
    // Only a player's car with an AIDriver needs targets picked for it. Its list leaves out the
    // first entry, the player itself.
    if (player->GetComponent<engine::vehicle::AIDriver>())
        player->AddComponent<DerbyTargeting>()->rivals.assign(everyone.begin() + 1, everyone.end());

    GameObject* left = ui::MakeLabel("OpponentsLeft", canvas, "", {0, -300}, {460, 50}, 34);
    end->OpponentsLeftText = left->GetComponent<engine::Text>();
    // The label and the DerbyComplete object both go into GP_UI, so the controller treats them
    // like its other entries there.
    controller.GP_UI.push_back(left);
    controller.GP_UI.push_back(&end->gameObject());
}

}  // namespace zunk::scenes
