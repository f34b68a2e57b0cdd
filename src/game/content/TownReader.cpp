/*
 * Builds a TownRecord from the town document. ReadStreets comes first and decides whether there is
 * a town at all, because the block cells are counted between its street lines; if it fails,
 * ReadTown stops there. The section readers then share one top-level reader and add to the same
 * record, and a fault in them costs at most an entry or a section. Numbers that cannot be used
 * fall back to the record's defaults, while an entry without a usable place is dropped.
 * CheckTownFile runs the same path for the content check.
 */
#include "game/content/TownReader.h"

#include <cmath>
#include <string>

#include "game/content/ContentFile.h"
#include "game/content/ContentLimits.h"
#include "game/content/FieldReader.h"
#include "game/content/LevelReader.h"

namespace zunk::content {
namespace {

constexpr std::size_t kMaxStreets = 16;  // street lines each way
constexpr float kMinRoadWidthM = 6.0f;
constexpr float kMaxRoadWidthM = 30.0f;
constexpr float kMaxPavementWidthM = 10.0f;
constexpr float kMinKerbHeightM = 0.0f;
constexpr float kMaxKerbHeightM = 0.4f;  // a car still climbs it
constexpr float kMinLampSpacingM = 10.0f;
constexpr float kMaxLampSpacingM = 500.0f;
constexpr float kMinBlockM = 20.0f;  // the least room between two pavements
constexpr float kMinBuildingHeightM = 3.0f;
constexpr float kMaxBuildingHeightM = 150.0f;
constexpr float kMinIslandM = 2.0f;
constexpr float kMinRingWidthM = 6.0f;  // island to outer edge: room for a car to drive round
// Bounds the island as well as the outer edge; with a ring of at least 6 m, the largest island
// that fits is 54 m.
constexpr float kMaxOuterRadiusM = 60.0f;
constexpr float kMinLandmarkHeightM = 2.0f;
constexpr float kMaxLandmarkHeightM = 200.0f;
constexpr float kMinAreaM = 2.0f;
constexpr float kMaxAreaM = 2000.0f;
constexpr long long kMaxContainersPerSide = 20;
constexpr long long kMaxContainerStack = 5;
constexpr float kMinRampM = 1.0f;
constexpr float kMaxRampLengthM = 50.0f;
constexpr float kMaxRampHeightM = 8.0f;
constexpr long long kMaxConesPerRow = 100;
constexpr float kMinLooseMassKg = 0.5f;
constexpr float kMaxLooseMassKg = 5000.0f;

constexpr const char* kLeftOut = "it is left out";
constexpr const char* kNoTown = "the town is not built";
constexpr const char* kTownRecord = "town";

std::string Text(float v) {
    return NumberText(v);
}

// Reports an absent key itself, so a caller that gets nothing has only to drop its entry. Callers
// read their other keys before doing so, which lets one pass report the remaining faults too.
std::optional<engine::Vector3> Place(FieldReader& r, const char* key = "position") {
    auto v = r.Vector(key, -kMaxWorldCoordinateM, kMaxWorldCoordinateM, "m", kLeftOut);
    if (!v && !r.Has(key)) r.Report(key, std::string("missing; ") + kLeftOut);
    return v;
}

// Each entry of the list under `key` of `section`, read by `read`; bad entries are reported.
template <typename Read>
void ForEachEntry(FieldReader& section, const char* key, Read read) {
    const nlohmann::json* list = section.List(key);
    if (!list) return;
    // Entries past the limit are not read; the single report after the loop covers them.
    for (std::size_t i = 0; i < list->size() && i < kMaxListEntries; ++i)
        if (auto entry = section.Entry(key, i, (*list)[i], kLeftOut)) {
            // The callback may return early to drop its entry; unknown keys are still reported
            // afterwards, so callbacks do not do it themselves.
            read(*entry);
            entry->ReportUnknownKeys();
        }
    if (list->size() > kMaxListEntries)
        section.Report(
            key, "has more than " + std::to_string(kMaxListEntries) + " entries; the rest are left out");
}

// The street lines of one axis: ascending numbers in world range, each pair far enough apart for
// a block between their pavements.
bool ReadLines(FieldReader& r, const char* key, float minSpacingM, std::vector<float>& out) {
    // Expects out to be empty, since its size is compared with the list's below.
    const nlohmann::json* list = r.Find(key);
    if (!list) {
        r.Report(key, std::string("missing; ") + kNoTown);
        return false;
    }
    // A block lies between two lines, so two is the least that makes a town; 16 lines leave room
    // for 15 blocks along the axis.
    const bool shape = list->is_array() && list->size() >= 2 && list->size() <= kMaxStreets;
    for (std::size_t i = 0; shape && i < list->size(); ++i) {
        const nlohmann::json& v = (*list)[i];
        // The type is tested first because get throws on a value that is not a number. Stopping
        // here leaves out shorter than the list, which is how the test after the loop notices a
        // bad entry.
        if (!v.is_number() || !std::isfinite(v.get<double>()) ||
            std::abs(v.get<double>()) > kMaxWorldCoordinateM)
            break;
        out.push_back(v.get<float>());
    }
    if (!shape || out.size() != list->size()) {
        r.Report(key, "must be a list of 2 to " + std::to_string(kMaxStreets) + " numbers from " +
                          Text(-kMaxWorldCoordinateM) + " to " + Text(kMaxWorldCoordinateM) + " m, not " +
                          Shown(*list) + "; " + kNoTown);
        out.clear();
        return false;
    }
    // The difference keeps its sign, so this checks the order too: 50 followed by 20 gives -30,
    // and a repeated line gives 0, both below any spacing.
    for (std::size_t i = 1; i < out.size(); ++i)
        if (out[i] - out[i - 1] < minSpacingM) {
            r.Report(key, "has streets " + Text(out[i - 1]) + " and " + Text(out[i]) + " m closer than " +
                              Text(minSpacingM) + " m (two pavements, the road and a block); " + kNoTown);
            // A refused axis leaves no lines behind.
            out.clear();
            return false;
        }
    return true;
}

// Makes its own reader over the document and returns false when either axis is unusable. The
// widths, kerb and lamp spacing are optional and never make the town unusable.
bool ReadStreets(const nlohmann::json& document, Problems& problems, TownRecord& town) {
    FieldReader top(document, problems, kTownFile, kTownRecord);
    auto r = top.Object("streets", kNoTown);
    if (!r) {
        if (!top.Has("streets")) top.Report("streets", std::string("missing; ") + kNoTown);
        return false;
    }
    town.roadWidthM = r->Number("roadWidth", kMinRoadWidthM, kMaxRoadWidthM, "m").value_or(town.roadWidthM);
    town.pavementWidthM =
        r->Number("pavementWidth", 0.0f, kMaxPavementWidthM, "m").value_or(town.pavementWidthM);
    town.kerbHeightM =
        r->Number("kerbHeight", kMinKerbHeightM, kMaxKerbHeightM, "m").value_or(town.kerbHeightM);
    town.lampSpacingM =
        r->Number("lampSpacing", kMinLampSpacingM, kMaxLampSpacingM, "m").value_or(town.lampSpacingM);
    // Needs the final widths, so it follows their reading. A road of 10 m with pavements of 2 m
    // gives 10 + 4 + 20 = 34 m from one line to the next.
    const float spacing = town.roadWidthM + 2.0f * town.pavementWidthM + kMinBlockM;
    bool usable = ReadLines(*r, "x", spacing, town.streetsXM);
    // Uses &= rather than a short-circuiting &&, so the z lines are read and reported even when
    // the x lines have failed.
    usable &= ReadLines(*r, "z", spacing, town.streetsZM);
    r->ReportUnknownKeys();
    return usable;
}

// The two heights come in holding the defaults and go out as the result, with low never above
// high.
void ReadHeights(FieldReader& r, float& low, float& high) {
    low = r.Number("minHeight", kMinBuildingHeightM, kMaxBuildingHeightM, "m").value_or(low);
    high = r.Number("maxHeight", kMinBuildingHeightM, kMaxBuildingHeightM, "m").value_or(high);
    // This can happen with only one key given: a minHeight of 40 over an inherited maximum of 20
    // makes both 40.
    if (high < low) {
        r.Report("maxHeight",
                 "is below minHeight " + Text(low) + " m; the buildings are all " + Text(low) + " m high");
        high = low;
    }
}

// Has to run before ReadBlocks, which copies these heights as the starting range of each block.
void ReadBuildings(FieldReader& top, TownRecord& town) {
    auto r = top.Object("buildings");
    if (!r) return;
    ReadHeights(*r, town.minHeightM, town.maxHeightM);
    town.seed = static_cast<int>(r->WholeNumber("seed", 0, 1000000).value_or(town.seed));
    r->ReportUnknownKeys();
}

void ReadBlocks(FieldReader& top, TownRecord& town) {
    // Counts the gaps between lines: 4 x lines give columns 0 to 2. ReadStreets has ensured at
    // least two lines each way, so there is at least one cell.
    const int columns = static_cast<int>(town.streetsXM.size()) - 1;
    const int rows = static_cast<int>(town.streetsZM.size()) - 1;
    ForEachEntry(top, "blocks", [&](FieldReader& r) {
        TownBlockRecord block;
        block.minHeightM = town.minHeightM;
        block.maxHeightM = town.maxHeightM;
        const nlohmann::json* cell = r.Find("cell");
        // The order of the tests matters: presence, shape and type come before get and the
        // indexing. The result is acted on only after kind and heights are read, so their faults
        // are reported as well.
        const bool ok = cell && cell->is_array() && cell->size() == 2 && (*cell)[0].is_number_integer() &&
                        (*cell)[1].is_number_integer() && (*cell)[0].get<long long>() >= 0 &&
                        (*cell)[0].get<long long>() < columns && (*cell)[1].get<long long>() >= 0 &&
                        (*cell)[1].get<long long>() < rows;
        const auto kind = r.Choice("kind", {"buildings", "park", "plaza"});
        // An empty optional equals no string, so an absent or refused kind leaves block.kind at
        // its default, and so does "buildings".
        if (kind == "park") block.kind = BlockKind::Park;
        if (kind == "plaza") block.kind = BlockKind::Plaza;
        ReadHeights(r, block.minHeightM, block.maxHeightM);
        if (!ok) {
            r.Report("cell", "must be [column, row] with a column from 0 to " + std::to_string(columns - 1) +
                                 " and a row from 0 to " + std::to_string(rows - 1) + ", not " +
                                 (cell ? Shown(*cell) : std::string("missing")) + "; " + kLeftOut);
            return;
        }
        block.column = (*cell)[0].get<int>();
        block.row = (*cell)[1].get<int>();
        town.blocks.push_back(block);
    });
}

void ReadRoundabouts(FieldReader& top, TownRecord& town) {
    ForEachEntry(top, "roundabouts", [&](FieldReader& r) {
        RoundaboutRecord ring;
        auto center = Place(r, "center");
        ring.islandRadiusM =
            r.Number("island", kMinIslandM, kMaxOuterRadiusM, "m").value_or(ring.islandRadiusM);
        ring.outerRadiusM = r.Number("outer", kMinIslandM, kMaxOuterRadiusM, "m").value_or(ring.outerRadiusM);
        // Compares the values after defaults are filled in, so an island given alone can fail
        // against the default outer radius. An island of 10 m needs an outer radius of at least 16
        // m.
        if (ring.outerRadiusM < ring.islandRadiusM + kMinRingWidthM) {
            r.Report("outer", "must be at least " + Text(kMinRingWidthM) + " m past the island's " +
                                  Text(ring.islandRadiusM) + " m, so a car can drive round; " + kLeftOut);
            return;
        }
        // Place has already reported the missing or bad center.
        if (!center) return;
        ring.centerM = *center;
        town.roundabouts.push_back(ring);
    });
}

void ReadLandmarks(FieldReader& top, TownRecord& town) {
    ForEachEntry(top, "landmarks", [&](FieldReader& r) {
        LandmarkRecord mark;
        mark.name = r.Text("name").value_or("Landmark");
        const auto kind = r.Choice("kind", {"tower", "fountain", "lighthouse"});
        mark.heightM =
            r.Number("height", kMinLandmarkHeightM, kMaxLandmarkHeightM, "m").value_or(mark.heightM);
        // Read before kind is tested, so a landmark with both faults gets both reports.
        auto position = Place(r);
        if (!kind) {
            if (!r.Has("kind")) r.Report("kind", std::string("missing; ") + kLeftOut);
            return;
        }
        // Choice accepts just three words, so what remains here is "tower".
        mark.kind = *kind == "fountain"     ? LandmarkKind::Fountain
                    : *kind == "lighthouse" ? LandmarkKind::Lighthouse
                                            : LandmarkKind::Tower;
        if (!position) return;
        mark.positionM = *position;
        town.landmarks.push_back(std::move(mark));
    });
}

// Gives nothing for an absent area as well as for an unusable one, and leaves an absent key
// unreported. ReadHarbour needs the quay but can do without the pier.
std::optional<AreaRecord> ReadArea(FieldReader& harbour, const char* key) {
    auto r = harbour.Object(key, kLeftOut);
    if (!r) return std::nullopt;
    AreaRecord area;
    auto center = Place(*r, "center");
    // The height is not used: a flat area.
    auto size = r->Vector("size", 0.0f, kMaxAreaM, "m", kLeftOut);
    if (!size && !r->Has("size")) r->Report("size", std::string("missing; ") + kLeftOut);
    // The range given to Vector starts at 0 so that the height may be 0; the 2 m minimum is
    // applied here to x and z alone. A size of 50 by 1 m is refused.
    if (size && (size->x < kMinAreaM || size->z < kMinAreaM)) {
        r->Report("size", "must be at least " + Text(kMinAreaM) + " m across and along; " + kLeftOut);
        size.reset();
    }
    r->ReportUnknownKeys();
    if (!center || !size) return std::nullopt;
    area.centerM = *center;
    area.sizeM = *size;
    return area;
}

void ReadHarbour(FieldReader& top, TownRecord& town) {
    auto r = top.Object("harbour", "the town has no harbour");
    if (!r) return;
    HarbourRecord harbour;
    auto quay = ReadArea(*r, "quay");
    // Only the quay is reported when absent; a harbour without a pier is complete.
    if (!quay && !r->Has("quay")) r->Report("quay", "missing; the town has no harbour");
    if (auto pier = ReadArea(*r, "pier")) harbour.pier = *pier;
    ReadPointList(*r, "cranes", harbour.cranesM);
    ForEachEntry(*r, "containers", [&](FieldReader& e) {
        ContainerStackRecord stack;
        stack.headingDeg = e.Number("heading", -kMaxHeadingDeg, kMaxHeadingDeg, "degrees").value_or(0.0f);
        stack.columns =
            static_cast<int>(e.WholeNumber("columns", 1, kMaxContainersPerSide).value_or(stack.columns));
        stack.rows = static_cast<int>(e.WholeNumber("rows", 1, kMaxContainersPerSide).value_or(stack.rows));
        stack.stack = static_cast<int>(e.WholeNumber("stack", 1, kMaxContainerStack).value_or(stack.stack));
        auto position = Place(e);
        if (!position) return;
        stack.positionM = *position;
        harbour.containers.push_back(stack);
    });
    r->ReportUnknownKeys();
    // Tested after the pier, cranes and containers so that their faults are reported too. A
    // harbour is therefore stored only with a quay.
    if (!quay) return;
    harbour.quay = *quay;
    town.harbour = std::move(harbour);
}

void ReadRamps(FieldReader& top, TownRecord& town) {
    ForEachEntry(top, "ramps", [&](FieldReader& r) {
        RampRecord ramp;
        ramp.headingDeg = r.Number("heading", -kMaxHeadingDeg, kMaxHeadingDeg, "degrees").value_or(0.0f);
        ramp.widthM = r.Number("width", kMinRampM, kMaxRoadWidthM, "m").value_or(ramp.widthM);
        ramp.lengthM = r.Number("length", kMinRampM, kMaxRampLengthM, "m").value_or(ramp.lengthM);
        ramp.heightM = r.Number("height", 0.1f, kMaxRampHeightM, "m").value_or(ramp.heightM);
        auto position = Place(r);
        // Keeps the slope below 45 degrees: a ramp 4 m long and 4 m high is refused. Defaults
        // count here as well, so a short length alone can fail against the default height.
        if (ramp.heightM >= ramp.lengthM) {
            r.Report("height", "must be below the length " + Text(ramp.lengthM) +
                                   " m, or no car climbs it; " + kLeftOut);
            return;
        }
        if (!position) return;
        ramp.positionM = *position;
        town.ramps.push_back(ramp);
    });
}

// A section of loose things: their mass, and the list under `listKey`.
template <typename Read>
void ReadLoose(FieldReader& top, const char* section, const char* listKey, float& massKg, Read read) {
    // Without the section, massKg keeps the value it came in with and read is not called.
    auto r = top.Object(section);
    if (!r) return;
    massKg = r->Number("mass", kMinLooseMassKg, kMaxLooseMassKg, "kg").value_or(massKg);
    ForEachEntry(*r, listKey, read);
    r->ReportUnknownKeys();
}

}  // namespace

TownRecord ReadTown(const nlohmann::json& document, Problems& problems) {
    TownRecord town;
    if (!document.is_object()) {
        problems.Add(kTownFile, kDocumentRecord, "-",
                     "must be an object, not " + Shown(document) + "; " + kNoTown);
        return town;
    }
    if (!ReadStreets(document, problems, town)) return town;
    FieldReader top(document, problems, kTownFile, kTownRecord);
    // ReadStreets asked for this key through a reader of its own; asking again here makes it known
    // to this one, or ReportUnknownKeys below would list it.
    top.Find("streets");
    ReadBuildings(top, town);
    ReadBlocks(top, town);
    ReadRoundabouts(top, town);
    ReadLandmarks(top, town);
    ReadHarbour(top, town);
    ReadRamps(top, town);
    ReadLoose(top, "parkedCars", "cars", town.parkedCarMassKg, [&](FieldReader& r) {
        PlacedRecord car;
        car.headingDeg = r.Number("heading", -kMaxHeadingDeg, kMaxHeadingDeg, "degrees").value_or(0.0f);
        if (auto position = Place(r)) {
            car.positionM = *position;
            town.parkedCars.push_back(car);
        }
    });
    ReadLoose(top, "cones", "rows", town.coneMassKg, [&](FieldReader& r) {
        ConeRowRecord row;
        row.count = static_cast<int>(r.WholeNumber("count", 1, kMaxConesPerRow).value_or(row.count));
        // Both ends are read before either is tested, so a row that lacks both gets two reports.
        auto from = Place(r, "from");
        auto to = Place(r, "to");
        if (!from || !to) return;
        row.fromM = *from;
        row.toM = *to;
        town.cones.push_back(row);
    });
    top.ReportUnknownKeys();
    // Set last and only once the streets are sound; entries left out along the way do not change
    // it.
    town.usable = true;
    return town;
}

TownRecord ReadTownFile(const std::filesystem::path& file, Problems& problems) {
    auto document = ReadContentDocument(file, kTownFile, problems);
    if (!document) return TownRecord{};
    return ReadTown(*document, problems);
}

bool AnyLevelInTown(const std::vector<LevelRecord>& levels) {
    for (const LevelRecord& level : levels)
        if (level.inTown) return true;
    return false;
}

void CheckTownFile(const std::filesystem::path& assetsDir, Problems& problems) {
    Problems ignored;  // levels.json's own problems are its checker's to report
    // Reads the levels for this one answer and throws their problems away.
    const bool wanted = AnyLevelInTown(ReadLevelsFile(assetsDir / kLevelsFile, ignored));
    std::error_code error;
    // A file that no level needs may be absent, but is still checked when it is there. When a
    // level does need it, the existence test is skipped and ReadTownFile deals with a missing
    // file.
    if (!wanted && !std::filesystem::exists(assetsDir / kTownFile, error)) return;
    ReadTownFile(assetsDir / kTownFile, problems);
}

}  // namespace zunk::content
