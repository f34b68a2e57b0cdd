/*
 * Reads the opponent of a chase level and checks that the opponents' vehicle indexes name existing
 * cars. Reading handles one level at a time and can only hold an index to a fixed range, so the
 * comparison with the real number of cars is a separate pass over both content files. The ramming
 * fields have a reader of their own, which derbies share.
 */
#include "game/content/ChaseReader.h"

#include "game/content/ContentFile.h"
#include "game/content/ContentLimits.h"
#include "game/content/LevelReader.h"
#include "game/content/VehicleReader.h"

namespace zunk::content {
namespace {

// How much ramming an opponent may be made to take, and how fast it may flee.
constexpr long long kMinOpponentHealth = 1;
constexpr long long kMaxOpponentHealth = 1000;
constexpr long long kMaxJointDamage = 1000;
constexpr float kMinFleeSpeedKmh = 5.0f;
constexpr float kMaxFleeSpeedKmh = 150.0f;
constexpr float kMinBreakForceScale = 0.01f;
constexpr float kMaxBreakForceScale = 10.0f;

constexpr const char* kNoChase = "the level has no opponent";

}  // namespace

// Each argument comes in holding its default and is also the fallback, so a missing or refused
// field leaves it untouched.
void ReadRamming(FieldReader& r, int& health, int& jointDamage, float& breakForceScale) {
    health =
        static_cast<int>(r.WholeNumber("health", kMinOpponentHealth, kMaxOpponentHealth).value_or(health));
    jointDamage = static_cast<int>(r.WholeNumber("jointDamage", 0, kMaxJointDamage).value_or(jointDamage));
    breakForceScale =
        r.Number("breakForceScale", kMinBreakForceScale, kMaxBreakForceScale).value_or(breakForceScale);
}

void ReadChase(FieldReader& level, LevelRecord& out) {
    auto r = level.Object("chase", kNoChase);
    if (!r) return;
    ChaseRecord chase;
    chase.vehicle = static_cast<int>(r->WholeNumber("vehicle", 0, kMaxVehicleIndex).value_or(0));
    // An unusable start or course doesn't end the reading: the remaining fields are still read, so
    // one run reports their problems too.
    bool usable = ReadStartPoint(*r, kNoChase, chase.startPositionM, chase.startHeadingDeg);
    ReadPointList(*r, "course", chase.courseM);
    if (chase.courseM.size() < 2) {
        r->Report("course", "needs at least two usable points to flee along; " + std::string(kNoChase));
        usable = false;
    }
    ReadRamming(*r, chase.health, chase.jointDamage, chase.breakForceScale);
    chase.fleeSpeedKmh =
        r->Number("fleeSpeed", kMinFleeSpeedKmh, kMaxFleeSpeedKmh, "km/h").value_or(chase.fleeSpeedKmh);
    // Comes after the reads, because a key counts as known only once it has been asked for.
    r->ReportUnknownKeys();
    if (usable) out.chase = std::move(chase);
}

void CheckOpponentVehicles(const std::filesystem::path& assetsDir, Problems& problems) {
    Problems ignored;  // the files' own problems are the other checkers' to report
    const std::vector<LevelRecord> levels = ReadLevelsFile(assetsDir / kLevelsFile, ignored);
    const std::size_t cars = ReadVehiclesFile(assetsDir / kVehiclesFile, ignored).size();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Indexes count from 0: with 3 cars, 2 passes and 3 is reported. ReadChase and ReadDerby
        // let no negative index through, which the cast would turn into a huge number.
        auto check = [&](int vehicle, const std::string& key) {
            if (static_cast<std::size_t>(vehicle) < cars) return;
            problems.Add(kLevelsFile, "level " + std::to_string(i), key,
                         "names vehicle " + std::to_string(vehicle) + " of " + std::to_string(cars) + " in " +
                             kVehiclesFile + "; the opponent drives vehicle 0");
        };
        if (const auto& chase = levels[i].chase) check(chase->vehicle, "chase.vehicle");
        if (const auto& derby = levels[i].derby)
            for (std::size_t k = 0; k < derby->vehicles.size(); ++k)
                check(derby->vehicles[k], "derby.vehicles[" + std::to_string(k) + "]");
    }
}

}  // namespace zunk::content
