/*
 * Builds a level's derby arena from its JSON block. A usable centre is the one thing it can't do
 * without; other bad fields are reported and replaced by a default.
 */
#include "game/content/DerbyReader.h"

#include "game/content/ChaseReader.h"
#include "game/content/ContentLimits.h"
#include "game/content/DerbyRecord.h"

namespace zunk::content {
namespace {

constexpr float kMinArenaM = 30.0f;
constexpr float kMaxArenaM = 500.0f;

}  // namespace

void ReadDerby(FieldReader& level, LevelRecord& out) {
    auto r = level.Object("derby", "the level has no arena");
    if (!r) return;
    DerbyRecord derby;
    const auto center =
        r->Vector("center", -kMaxWorldCoordinateM, kMaxWorldCoordinateM, "m", "the level has no arena");
    // Vector has already reported a centre of the wrong form, which leaves the absent one to
    // report here.
    if (!center && !r->Has("center")) r->Report("center", "missing; the level has no arena");
    derby.sizeM = r->Number("size", kMinArenaM, kMaxArenaM, "m").value_or(derby.sizeM);
    derby.opponents = static_cast<int>(
        r->WholeNumber("opponents", kMinDerbyOpponents, kMaxDerbyOpponents).value_or(derby.opponents));
    if (const nlohmann::json* list = r->List("vehicles")) {
        for (std::size_t i = 0; i < list->size() && i < static_cast<std::size_t>(kMaxDerbyOpponents); ++i) {
            const nlohmann::json& v = (*list)[i];
            // The type test comes first, because get would throw on a text. Unlike WholeNumber,
            // this refuses 2.0.
            const bool usable =
                v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= kMaxVehicleIndex;
            // A bad entry becomes 0 instead of being skipped, so the later ones stay with their
            // opponents: [4, "x", 2] gives 4, 0, 2.
            derby.vehicles.push_back(usable ? v.get<int>() : 0);
            if (!usable)
                r->Report("vehicles[" + std::to_string(i) + "]",
                          "must be a whole number from 0 to " + std::to_string(kMaxVehicleIndex) + ", not " +
                              Shown(v) + "; vehicle 0 is used");
        }
    }
    ReadRamming(*r, derby.health, derby.jointDamage, derby.breakForceScale);
    r->ReportUnknownKeys();
    // Tested last, so the block's other problems are reported even when there is no arena.
    if (!center) return;
    derby.centerM = *center;
    out.derby = std::move(derby);
}

}  // namespace zunk::content
