/*
 * Turns a level's "race" object into a RaceRecord and checks which cars its opponents name.
 * ReadRace builds the race in a local and moves it into the level as its last step, so an early
 * return leaves the level's race untouched. ReadOpponent reads one list entry and gives nothing
 * when the entry has no start or no lap to drive. CheckRaceVehicles is a separate pass, because it
 * needs the number of cars, which the reader is not given.
 */
#include "game/content/RaceReader.h"

#include <algorithm>
#include <string>

#include "game/content/ContentLimits.h"
#include "game/content/LevelReader.h"

namespace zunk::content {
namespace {

constexpr const char* kOpponentLeftOut = "the opponent is left out";
// Bounds the number alone; whether such a car exists is for CheckRaceVehicles to say.
constexpr long long kMaxVehicleIndex = 999;

// A fault that rules the opponent out only clears usable, and reading goes on, so one pass reports
// the faults of the whole entry. Speeds, heading and vehicle are optional and fall back to the
// record's values.
std::optional<RaceOpponentRecord> ReadOpponent(FieldReader& race, std::size_t index,
                                               const nlohmann::json& entry) {
    auto r = race.Entry("opponents", index, entry, kOpponentLeftOut);
    if (!r) return std::nullopt;
    RaceOpponentRecord opponent;
    bool usable = true;
    if (auto start = r->Object("start", kOpponentLeftOut)) {
        if (auto position =
                start->Vector("position", -kMaxWorldCoordinateM, kMaxWorldCoordinateM, "m", kOpponentLeftOut))
            opponent.startPositionM = *position;
        else
            usable = false;
        if (!start->Has("position")) start->Report("position", std::string("missing; ") + kOpponentLeftOut);
        opponent.startHeadingDeg =
            start->Number("heading", -kMaxHeadingDeg, kMaxHeadingDeg, "degrees").value_or(0.0f);
        start->ReportUnknownKeys();
    } else {
        if (!r->Has("start")) r->Report("start", std::string("missing; ") + kOpponentLeftOut);
        usable = false;
    }
    opponent.speedKmh =
        r->Number("speed", kMinDriveSpeedKmh, kMaxDriveSpeedKmh, "km/h").value_or(opponent.speedKmh);
    // The corner speed is capped at the straight speed, and the cap covers the default too: a
    // speed under 20 km/h also lowers the default corner speed of 20.
    opponent.cornerSpeedKmh = std::min(r->Number("cornerSpeed", kMinDriveSpeedKmh, kMaxDriveSpeedKmh, "km/h")
                                           .value_or(opponent.cornerSpeedKmh),
                                       opponent.speedKmh);
    if (auto vehicle = r->WholeNumber("vehicle", 0, kMaxVehicleIndex))
        opponent.vehicle = static_cast<int>(*vehicle);
    ReadPointList(*r, "waypoints", opponent.waypointsM);
    if (opponent.waypointsM.size() < 2) {
        r->Report("waypoints",
                  std::string("needs at least two usable points round the lap; ") + kOpponentLeftOut);
        usable = false;
    }
    r->ReportUnknownKeys();
    if (!usable) return std::nullopt;
    return opponent;
}

}  // namespace

void ReadRace(FieldReader& level, LevelRecord& out) {
    auto r = level.Object("race", "the level is played without opponents");
    if (!r) return;
    RaceRecord race;
    // Read here but applied only at the end, when the number of usable opponents is known.
    const auto defaultOpponents = r->WholeNumber("defaultOpponents", 1, kMaxRaceOpponents);
    if (const nlohmann::json* list = r->List("opponents")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            // The cap goes by position in the file, not by opponents accepted: if entry 2 is left
            // out, the sixth entry does not take its place and the race has four.
            if (i == static_cast<std::size_t>(kMaxRaceOpponents)) {
                r->Report("opponents",
                          "has more than " + std::to_string(kMaxRaceOpponents) +
                              " entries, one per name of the position board; the rest are left out");
                break;
            }
            if (auto opponent = ReadOpponent(*r, i, (*list)[i]))
                race.opponents.push_back(std::move(*opponent));
        }
    } else if (!r->Has("opponents")) {
        r->Report("opponents", "missing");
    }
    // Comes before the returns below, so misspelt keys are reported even when the race is dropped.
    r->ReportUnknownKeys();
    // The lap needs its gate and its line where the designer put them, not the mission defaults.
    for (const char* zone : {"completion", "check"})
        if (!level.Has(zone)) {
            level.Report("race", std::string("needs the level's own \"") + zone +
                                     "\" zone (the halfway gate is \"completion\", the start/finish line "
                                     "\"check\"); the level is played without opponents");
            return;
        }
    if (race.opponents.empty()) {
        level.Report("race", "has no usable opponent; the level is played without opponents");
        return;
    }
    const int count = static_cast<int>(race.opponents.size());
    // Never more than can start: 4 asked for with 2 usable opponents gives 2, and so does the
    // default of 3.
    race.defaultOpponents =
        std::min(static_cast<int>(defaultOpponents.value_or(race.defaultOpponents)), count);
    // Only a number the file itself gave is reported; lowering the built-in default is silent.
    if (defaultOpponents && *defaultOpponents > count)
        r->Report("defaultOpponents", "is " + std::to_string(*defaultOpponents) + " but only " +
                                          std::to_string(count) + " opponents can start; " +
                                          std::to_string(count) + " is used");
    out.race = std::move(race);
}

// Reports without changing the levels. Indexes start at 0, so with 3 cars a vehicle of 2 passes
// and 3 is reported; an opponent that names no vehicle is skipped.
void CheckRaceVehicles(const std::vector<LevelRecord>& levels, std::size_t vehicleCount, Problems& problems) {
    for (std::size_t l = 0; l < levels.size(); ++l) {
        if (!levels[l].race) continue;
        const auto& opponents = levels[l].race->opponents;
        for (std::size_t o = 0; o < opponents.size(); ++o) {
            const std::optional<int>& vehicle = opponents[o].vehicle;
            if (!vehicle || static_cast<std::size_t>(*vehicle) < vehicleCount) continue;
            problems.Add(kLevelsFile, "level " + std::to_string(l),
                         "race.opponents[" + std::to_string(o) + "].vehicle",
                         "is " + std::to_string(*vehicle) + " but vehicles.json has " +
                             std::to_string(vehicleCount) + (vehicleCount == 1 ? " car" : " cars") +
                             "; the opponent drives another");
        }
    }
}

}  // namespace zunk::content
