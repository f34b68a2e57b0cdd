/*
 * Turns a level with a race record into a playable race. AddRace finds the level's check zone,
 * closes it, draws the road, and places a halfway gate that holds the zone and a finish line that
 * holds the gate. The finish line's place events are bound to the result board, so the board is
 * built before they are wired. The opponents come last: RaceStarters picks how many, BuildOpponent
 * makes each car with its waypoints, and a RaceGrid holds them. Everything but the board hangs
 * under the level's first object or on the cars themselves, and the controller gets the grid
 * through GP_UI.
 */
#include "game/scenes/RaceSceneParts.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "derby/PositionController.h"
#include "derby/RaceFinishLine.h"
#include "derby/RaceGrid.h"
#include "derby/RaceLapGate.h"
#include "game/scenes/ContentBuilders.h"
#include "game/scenes/EventAtmosphere.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "level/GameCompleteCheck.h"
#include "level/GameController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/AIDriver.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;

// The car builder and the lap gate each have their own constant for this tag. Comparing them as
// string_view checks the text, not the pointers, so a change to just one stops the build.
static_assert(std::string_view(kOpponentTag) == RaceLapGate::kOpponentTag);

// The board's names of the opponents, in the order the race lists them.
constexpr const char* kOpponentNames[content::kMaxRaceOpponents] = {"Charles", "John", "David", "Phillip",
                                                                    "Ben"};
// Method names on PositionController, called by text through persistent listeners. Index 0 is
// first place, and renaming a method there means changing its entry here.
constexpr const char* kShowPlace[RaceFinishLine::kPlaces] = {"ShowFirstPosition", "ShowSecondPosition",
                                                             "ShowThirdPosition", "ShowFourthPosition",
                                                             "ShowFifthPosition", "ShowSixthPosition"};

// Beside the completion screen's title, reward and buttons, on a darker panel of its own.
constexpr engine::Vector2 kBoardCentre{470.0f, 55.0f};
// With six rows, the centres run from 85 down to 85 - 5 * 40 = -115. The last row, 40 high, ends
// at -135, inside the panel's lower edge at -160.
constexpr engine::Vector2 kBoardSize{300.0f, 320.0f};
constexpr float kTitleY = 130.0f;
constexpr float kRowTopY = 85.0f;
constexpr float kRowStep = 40.0f;
constexpr int kBoardFontSize = 28;

// The road under the lap, drawn along the player's course and centred on the grid, so every lane
// lies on it; a white line across it at the finish. Drawn only: the ground carries the cars.
constexpr float kRoadMarginM = 3.0f;  // beyond the outermost car of the grid, each side
constexpr float kRoadTopM = 0.015f;   // above the ground, clear of its surface

// A flat box whose length (z) runs along `forward` and whose width is x. `centre` is local to
// `root`, so the stripe moves with the level's object.
GameObject* Stripe(const std::string& name, GameObject& root, engine::Vector3 centre, engine::Vector3 forward,
                   engine::Vector3 size, const std::shared_ptr<engine::Material>& paint) {
    GameObject* go = GameObject::Create(name, &root.transform());
    go->transform().SetLocalPosition(centre);
    go->transform().SetLocalRotation(engine::LookRotation(forward));
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::PrimitiveMesh(engine::PrimitiveType::Box);
    renderer->material = paint;
    renderer->meshSize = size;
    renderer->castShadows = false;
    return go;
}

// Lays one box per pair of neighbouring waypoints. The last point is not joined to the first, so a
// closed lap has to repeat its starting point. The level must have a race, which AddRace has
// checked.
void DrawRoad(const content::LevelRecord& level, GameObject& root) {
    const std::vector<engine::Vector3>& course = level.waypointsM;
    if (course.size() < 2) return;
    // The grid across the start: the player's lateral place among the cars sets the road's.
    const engine::Vector3 forward0 =
        engine::QuaternionFromEuler(engine::Vector3(0.0f, level.startHeadingDeg, 0.0f)) *
        engine::Vector3(0, 0, 1);
    const engine::Vector3 right0(forward0.z, 0.0f, -forward0.x);
    // Both start at 0, the player's own place, so the road covers the player wherever the others
    // stand. With opponents at -3 and 6 the offset is 1.5 and the width 9 + 6 = 15, so the road
    // spans -6 to 9, three metres beyond each outermost car.
    float lowest = 0.0f, highest = 0.0f;
    for (const content::RaceOpponentRecord& o : level.race->opponents) {
        const float across = glm::dot(o.startPositionM - level.startPositionM, right0);
        lowest = std::min(lowest, across);
        highest = std::max(highest, across);
    }
    const float offset = (lowest + highest) * 0.5f;
    const float width = highest - lowest + 2.0f * kRoadMarginM;
    const auto road = engine::MaterialLibrary::GetOrCreate("RaceRoad", {0.22f, 0.22f, 0.24f, 1.0f});
    for (std::size_t i = 0; i + 1 < course.size(); ++i) {
        engine::Vector3 along = course[i + 1] - course[i];
        // Only the horizontal direction counts, so a piece stays level even when its two waypoints
        // differ in height.
        along.y = 0.0f;
        const float length = glm::length(along);
        // Repeated waypoints give no direction, and dividing by their length would spoil the
        // rotation.
        if (length < 0.01f) continue;
        along /= length;
        const engine::Vector3 right(along.z, 0.0f, -along.x);
        engine::Vector3 centre = (course[i] + course[i + 1]) * 0.5f + right * offset;
        // Neighbours overlap a little, at heights a hair apart, so the bends show no gaps.
        centre.y = kRoadTopM * (i % 2 == 0 ? 1.0f : 0.8f) - 0.01f;
        // The box is 0.02 thick, so its top lies 0.01 above its centre: 0.015 for even pieces and
        // 0.012 for odd ones. The 2 m of extra length reaches 1 m past each waypoint.
        Stripe("Road" + std::to_string(i), root, centre, along, {width, 0.02f, length + 2.0f}, road);
    }
    engine::Vector3 line = level.check.positionM;
    // The centre is at 0.02 and the stripe's top at 0.03, above the highest road piece, so the
    // line is not hidden by the road.
    line.y = kRoadTopM + 0.005f;
    Stripe("FinishStripe", root, line, forward0, {width, 0.02f, 1.2f},
           engine::MaterialLibrary::GetOrCreate("RaceLine", {0.95f, 0.95f, 0.95f, 1.0f}));
}

PositionController* BuildBoard(GameObject& completeScreen, GameController& controller) {
    GameObject* panel = ui::MakeRect("PositionBoard", completeScreen, kBoardCentre, kBoardSize);
    panel->AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.45f};
    auto* board = panel->AddComponent<PositionController>();
    board->gpController = &controller;
    ui::MakeLabel("PositionBoardTitle", *panel, "Race result", {0, kTitleY}, {280, 40}, kBoardFontSize);
    // The board has a separate field for each row. These tables of pointers let the loop below
    // fill them by index, so both must keep the same order as `rows`.
    engine::Ref<engine::Text>* places[] = {&board->FirstPosTextSlot, &board->SecPosTextSlot,
                                           &board->ThirdPosTextSlot, &board->FourthPosTextSlot,
                                           &board->FifthPosTextSlot, &board->SixthPosTextSlot};
    engine::Ref<engine::Text>* names[] = {&board->FirstPosNameSlot, &board->SecPosNameSlot,
                                          &board->ThirdPosNameSlot, &board->FourthPosNameSlot,
                                          &board->FifthPosNameSlot, &board->SixthPosNameSlot};
    // The rows' objects are named after the board's fields, as scripts read them.
    const char* rows[] = {"FirstPos", "SecPos", "ThirdPos", "FourthPos", "FifthPos", "SixthPos"};
    for (int i = 0; i < PositionController::kRows; ++i) {
        const std::string row = rows[i];
        GameObject* slot = ui::MakeRect(row + "Slot", *panel,
                                        {0.0f, kRowTopY - kRowStep * static_cast<float>(i)}, {280.0f, 40.0f});
        board->Slots.emplace_back(slot);
        *places[i] = ui::MakeLabel(row + "TextSlot", *slot, RaceFinishLine::PlaceText(i + 1), {-95, 0},
                                   {70, 40}, kBoardFontSize)
                         ->GetComponent<engine::Text>();
        *names[i] = ui::MakeLabel(row + "NameSlot", *slot, "", {35, 0}, {180, 40}, kBoardFontSize)
                        ->GetComponent<engine::Text>();
    }
    return board;
}

// Where opponent `index` waits for the start, and the lap it drives.
GameObject* BuildOpponent(const content::RaceOpponentRecord& record, int index,
                          const std::vector<content::VehicleRecord>& vehicles, GameObject& root) {
    const char* name = kOpponentNames[index];
    // The count must not be zero, because the default choice divides by it; AddRace returns before
    // this when there are no cars. With three cars, opponents 0, 1 and 2 get cars 1, 2 and 0.
    const int count = static_cast<int>(vehicles.size());
    // By default each takes the next car after the player's first one, so they look apart.
    int vehicle = (index + 1) % count;
    if (record.vehicle) {
        if (*record.vehicle < count)
            vehicle = *record.vehicle;
        else
            engine::Log::Warning("Race: " + std::string(name) + "'s vehicle " +
                                 std::to_string(*record.vehicle) + " is not among the " +
                                 std::to_string(count) + " cars; car " + std::to_string(vehicle) +
                                 " drives instead");
    }
    GameObject* car = BuildOpponentCar(vehicles[static_cast<std::size_t>(vehicle)], record.startPositionM,
                                       record.startHeadingDeg, name);
    AddCarSounds(*car);
    // BuildOpponentCar has to return a car that already carries an AIDriver; only its speeds and
    // waypoints are set here.
    auto* driver = car->GetComponent<engine::vehicle::AIDriver>();
    driver->targetSpeed = record.speedKmh;
    driver->cornerSpeed = record.cornerSpeedKmh;
    // The course hangs under the level's object, not under the car, so the waypoints stay in place
    // while the car drives. They are added in driving order.
    GameObject* course = GameObject::Create(std::string(name) + "Course", &root.transform());
    for (std::size_t i = 0; i < record.waypointsM.size(); ++i) {
        GameObject* point = GameObject::Create("Waypoint" + std::to_string(i), &course->transform());
        point->transform().SetLocalPosition(record.waypointsM[i]);
        driver->waypoints.emplace_back(&point->transform());
    }
    return car;
}

}  // namespace

int RaceStarters(const content::RaceRecord& race) {
    const int stored = engine::PlayerPrefs::GetInt("OpponentsNum", 0);
    const int count = static_cast<int>(race.opponents.size());
    // A missing choice reads as 0 and falls through to the default. With five opponents, 3 gives
    // 3, while 8 gives the default and a warning. The default is returned as it stands, and
    // AddRace uses it to index the opponents, so the record must keep it within their number.
    if (stored >= 1 && stored <= count) return stored;
    const std::string fallback = "; the race's " + std::to_string(race.defaultOpponents) + " start";
    if (stored == 0)
        engine::Log::Info("Race: no \"OpponentsNum\" chosen" + fallback);
    else
        engine::Log::Warning("Race: \"OpponentsNum\" " + std::to_string(stored) + " is not from 1 to " +
                             std::to_string(count) + fallback);
    return race.defaultOpponents;
}

void AddRace(const std::vector<content::LevelRecord>& levels, int chosen,
             const std::vector<content::VehicleRecord>& vehicles, GameController& controller,
             GameObject& completeScreen) {
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= levels.size()) return;
    const std::optional<content::RaceRecord>& race = levels[static_cast<std::size_t>(chosen)].race;
    if (!race || static_cast<std::size_t>(chosen) >= controller.levelsInfo.size()) return;
    const auto& objects = controller.levelsInfo[static_cast<std::size_t>(chosen)].levelObjects;
    // The level's first object is the root of all that is built for the race. An empty list or an
    // empty first entry gives null and ends in the error below.
    GameObject* root = objects.empty() ? nullptr : objects.front().get();
    auto* check = root ? root->GetComponentInChildren<GameCompleteCheck>() : nullptr;
    if (!check) {
        engine::Log::Error("Race: level " + std::to_string(chosen) +
                           " has no check zone for its finish line");
        return;
    }
    const content::LevelRecord& level = levels[static_cast<std::size_t>(chosen)];
    ApplyEventAtmosphere();

    // Closed until the player is halfway: the start's crossing of the line neither fails nor
    // completes the level.
    check->gameObject().SetActive(false);
    DrawRoad(level, *root);
    // The level's completion zone supplies the place and size of the halfway gate, while its check
    // zone supplies those of the finish line.
    auto* gate = MakeBox("HalfwayGate", root, level.completion.positionM, level.completion.sizeM, true)
                     ->AddComponent<RaceLapGate>();
    gate->finishCheck = &check->gameObject();
    auto* finish = MakeBox("FinishLine", root, level.check.positionM, level.check.sizeM, true)
                       ->AddComponent<RaceFinishLine>();
    finish->halfwayGate = gate;

    PositionController* board = BuildBoard(completeScreen, controller);
    for (int place = 0; place < RaceFinishLine::kPlaces; ++place)
        finish->onPlayerPlace[static_cast<std::size_t>(place)].AddPersistentListener(board,
                                                                                     kShowPlace[place]);

    // Checked only after the gate, finish line and board are in place, so a player without
    // opponents still has a complete lap to race.
    if (vehicles.empty()) {
        engine::Log::Error("Race: no cars for the opponents; the player races alone");
        return;
    }
    GameObject* gridObject = GameObject::Create("RaceGrid", &root->transform());
    gridObject->SetActive(false);
    auto* grid = gridObject->AddComponent<RaceGrid>();
    const int starters = RaceStarters(*race);
    for (int i = 0; i < starters; ++i)
        grid->cars.emplace_back(
            BuildOpponent(race->opponents[static_cast<std::size_t>(i)], i, vehicles, *root));
    // Called once the list is complete, so that every starter is in it.
    grid->Hold();
    // The grid object is still inactive; nothing here switches it on, so that is left to whoever
    // works through GP_UI.
    controller.GP_UI.emplace_back(gridObject);
}

}  // namespace zunk::scenes
