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
constexpr long long kMaxVehicleIndex = 1000;

constexpr const char* kNoChase = "the level has no opponent";

}  // namespace

void ReadChase(FieldReader& level, LevelRecord& out) {
    auto r = level.Object("chase", kNoChase);
    if (!r) return;
    ChaseRecord chase;
    chase.vehicle = static_cast<int>(r->WholeNumber("vehicle", 0, kMaxVehicleIndex).value_or(0));
    bool usable = ReadStartPoint(*r, kNoChase, chase.startPositionM, chase.startHeadingDeg);
    ReadPointList(*r, "course", chase.courseM);
    if (chase.courseM.size() < 2) {
        r->Report("course", "needs at least two usable points to flee along; " + std::string(kNoChase));
        usable = false;
    }
    chase.health = static_cast<int>(r->WholeNumber("health", kMinOpponentHealth, kMaxOpponentHealth)
                                        .value_or(chase.health));
    chase.jointDamage =
        static_cast<int>(r->WholeNumber("jointDamage", 0, kMaxJointDamage).value_or(chase.jointDamage));
    chase.fleeSpeedKmh =
        r->Number("fleeSpeed", kMinFleeSpeedKmh, kMaxFleeSpeedKmh, "km/h").value_or(chase.fleeSpeedKmh);
    chase.breakForceScale =
        r->Number("breakForceScale", kMinBreakForceScale, kMaxBreakForceScale).value_or(chase.breakForceScale);
    r->ReportUnknownKeys();
    if (usable) out.chase = std::move(chase);
}

void CheckOpponentVehicles(const std::filesystem::path& assetsDir, Problems& problems) {
    Problems ignored;  // the files' own problems are the other checkers' to report
    const std::vector<LevelRecord> levels = ReadLevelsFile(assetsDir / kLevelsFile, ignored);
    const std::size_t cars = ReadVehiclesFile(assetsDir / kVehiclesFile, ignored).size();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& chase = levels[i].chase;
        if (chase && static_cast<std::size_t>(chase->vehicle) >= cars)
            problems.Add(kLevelsFile, "level " + std::to_string(i), "chase.vehicle",
                         "names vehicle " + std::to_string(chase->vehicle) + " of " + std::to_string(cars) +
                             " in " + kVehiclesFile + "; the opponent drives vehicle 0");
    }
}

}  // namespace zunk::content
