/*
 * Reads the "levels" list of levels.json into one LevelRecord per entry, in list order.
 * ReadLevelsFile opens the document, ReadLevels walks the list, and ReadLevel reads one object by
 * passing the same FieldReader to a helper for each block. A bad value usually costs only itself,
 * its entry or its block. A level is emptied when its entry is not an object, or when its start,
 * completion or check block is given in an unusable form, and even then it keeps its place. Order
 * matters in ReadLevel, because later blocks use the name and start point read earlier.
 */
#include "game/content/LevelReader.h"

#include <cmath>

#include "game/content/ChaseReader.h"
#include "game/content/CheckpointReader.h"
#include "game/content/ContentFile.h"
#include "game/content/ContentLimits.h"
#include "game/content/DerbyReader.h"
#include "game/content/FieldReader.h"
#include "game/content/IntroReader.h"
#include "game/content/RaceReader.h"

namespace zunk::content {
namespace {

constexpr const char* kLevelLeftEmpty = "the level is left empty";
// The text is static so that the returned pointer stays valid after the call; it is built once, on
// first use.
const char* DefaultTimeKept() {
    static const std::string text = "the level runs " + NumberText(kDefaultLevelTimeS) + " s";
    return text.c_str();
}

// Gives nullopt both for an absent position and for a bad one, but only the bad one has been
// reported. Callers use Has to tell the two apart.
std::optional<engine::Vector3> Position(FieldReader& r, const char* consequence) {
    return r.Vector("position", -kMaxWorldCoordinateM, kMaxWorldCoordinateM, "m", consequence);
}

engine::Vector3 Size(FieldReader& r, engine::Vector3 fallback) {
    return r.Vector("size", kMinBoxSizeM, kMaxBoxSizeM, "m").value_or(fallback);
}

// A prop or obstacle: without a usable position it is left out; a bad size takes the default.
void ReadBoxes(FieldReader& level, const char* key, const char* defaultName, std::vector<BoxRecord>& out) {
    const nlohmann::json* list = level.List(key);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // Entries already skipped count towards the limit, so the list is cut by its own length
        // and not by the boxes kept.
        if (i == kMaxListEntries) {
            level.Report(
                key, "has more than " + std::to_string(kMaxListEntries) + " entries; the rest are left out");
            break;
        }
        auto entry = level.Entry(key, i, (*list)[i], "it is left out");
        if (!entry) continue;
        BoxRecord box;
        box.name = entry->Text("name").value_or(defaultName);
        box.sizeM = Size(*entry, engine::Vector3(1.0f));
        auto position = Position(*entry, "it is left out");
        if (!position && !entry->Has("position")) entry->Report("position", "missing; it is left out");
        entry->ReportUnknownKeys();
        if (!position) continue;
        box.positionM = *position;
        out.push_back(std::move(box));
    }
}

// A trigger zone of fixed name: a bad position leaves the level empty, a bad size takes the default.
bool ReadZone(FieldReader& level, const char* key, BoxRecord& zone, int* reward) {
    auto r = level.Object(key, kLevelLeftEmpty);
    // Object gives nullopt in two cases: an absent zone keeps its preset box and is fine, while a
    // value that is not an object makes the level unusable.
    if (!r) return !level.Has(key);
    // Stays true when the object has no "position": a completion zone that gives just a size
    // remains at its preset (0, 1.5, 40). Only a position that is given and bad clears it.
    bool usable = true;
    if (auto position = Position(*r, kLevelLeftEmpty))
        zone.positionM = *position;
    else
        usable = !r->Has("position");
    zone.sizeM = Size(*r, zone.sizeM);
    zone.visible = r->Flag("visible").value_or(true);
    // The completion zone passes null, so a "reward" key there is never asked for and is reported
    // as unknown. For the check zone, a bad reward leaves the preset 300.
    if (reward)
        if (auto coins = r->WholeNumber("reward", 0, kMaxRewardCoins)) *reward = static_cast<int>(*coins);
    r->ReportUnknownKeys();
    return usable;
}

// The box is aligned to the world axes and positionM is its centre, so half the size is compared
// on each axis, edges included. A box 4 m wide at x = 5 reaches from 3 to 7 and covers a start at
// x = 3.
bool Covers(const BoxRecord& box, engine::Vector3 point) {
    const engine::Vector3 d = point - box.positionM;
    return std::abs(d.x) <= box.sizeM.x * 0.5f && std::abs(d.y) <= box.sizeM.y * 0.5f &&
           std::abs(d.z) <= box.sizeM.z * 0.5f;
}

// The zone is built in a local and moved into the level only after each check has passed, so a
// rejected one leaves `out.fail` without a value. The start point must have been read before this
// runs.
void ReadFail(FieldReader& level, LevelRecord& out) {
    auto r = level.Object("fail", "the fail zone is left out");
    if (!r) return;
    BoxRecord zone{"FailZone", {}, engine::Vector3(4.0f)};
    zone.name = r->Text("name").value_or(zone.name);
    zone.sizeM = Size(*r, zone.sizeM);
    zone.visible = r->Flag("visible").value_or(true);
    auto position = Position(*r, "the fail zone is left out");
    r->ReportUnknownKeys();
    // A fail zone where no one placed it could sit on the start and fail the level at once.
    if (!position) {
        if (!r->Has("position")) r->Report("position", "missing; the fail zone is left out");
        return;
    }
    zone.positionM = *position;
    if (Covers(zone, out.startPositionM)) {
        r->Report("", "covers the start point, so the level would fail at once; the fail zone is left out");
        return;
    }
    out.fail = std::move(zone);
}

LevelRecord ReadLevel(const nlohmann::json& entry, int index, Problems& problems) {
    LevelRecord level;
    // Records are named by their index from 0, so the first entry is reported as "level 0".
    const std::string record = "level " + std::to_string(index);
    if (!entry.is_object()) {
        problems.Add(kLevelsFile, record, "-",
                     "must be an object, not " + Shown(entry) + "; " + kLevelLeftEmpty);
        level.empty = true;
        return level;
    }
    FieldReader r(entry, problems, kLevelsFile, record);
    level.name = r.Text("name").value_or("");
    level.objective = r.Text("objective").value_or(level.objective);
    level.sky = r.Text("sky").value_or(level.sky);
    // "town" is the one accepted choice, so having a value at all means the town; an absent or
    // other value reads as false.
    level.inTown = r.Choice("place", {"town"}).has_value();
    bool usable = ReadStartPoint(r, kLevelLeftEmpty, level.startPositionM, level.startHeadingDeg);
    ReadBoxes(r, "props", "Prop", level.props);
    // `&=` evaluates its right side even when `usable` is already false, so both zones are read
    // and their problems reported in one pass. A short-circuiting && would skip them, and their
    // keys would then be listed as unknown.
    usable &= ReadZone(r, "completion", level.completion, nullptr);
    usable &= ReadZone(r, "check", level.check, &level.checkRewardCoins);
    ReadBoxes(r, "obstacles", "Obstacle", level.obstacles);
    ReadFail(r, level);
    ReadPointList(r, "waypoints", level.waypointsM);
    level.difficulty = static_cast<int>(
        r.WholeNumber("difficulty", kMinLevelDifficulty, kMaxLevelDifficulty).value_or(level.difficulty));
    level.timeLimitS = r.Number("timeLimit", kMinLevelTimeS, kMaxLevelTimeS, "s", DefaultTimeKept())
                           .value_or(level.timeLimitS);
    // Needs level.name, read above, as the fallback caption of a title shot.
    level.intro = ReadIntro(r, level.name);
    ReadCheckpoints(r, level.checkpoints);
    ReadRace(r, level);
    ReadChase(r, level);
    ReadDerby(r, level);
    r.ReportUnknownKeys();
    // Starts again from a fresh record so that none of the blocks read above survive. Only the
    // name, start position and difficulty are carried over; if the position itself was bad, it is
    // still the default origin.
    if (!usable) {
        LevelRecord left;
        left.name = level.name;
        left.startPositionM = level.startPositionM;
        left.difficulty = level.difficulty;
        left.empty = true;
        return left;
    }
    return level;
}

}  // namespace

bool ReadStartPoint(FieldReader& r, const char* consequence, engine::Vector3& position, float& headingDeg) {
    auto start = r.Object("start", consequence);
    if (!start) return !r.Has("start");
    bool usable = true;
    if (auto read = Position(*start, consequence))
        position = *read;
    else
        usable = !start->Has("position");
    // Unlike the position, which is left untouched when not read, the heading is set to 0 whenever
    // the start object exists without a usable one.
    headingDeg = start->Number("heading", -kMaxHeadingDeg, kMaxHeadingDeg, "degrees").value_or(0.0f);
    start->ReportUnknownKeys();
    return usable;
}

void ReadPointList(FieldReader& level, const char* listKey, std::vector<engine::Vector3>& out) {
    const nlohmann::json* list = level.List(listKey);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i == kMaxListEntries) {
            level.Report(listKey, "has more than " + std::to_string(kMaxListEntries) +
                                      " entries; the rest are left out");
            break;
        }
        const std::string key = std::string(listKey) + "[" + std::to_string(i) + "]";
        const nlohmann::json& point = (*list)[i];
        bool ok = point.is_array() && point.size() == 3;
        engine::Vector3 v(0.0f);
        // `ok` in the condition ends the loop at the first bad axis: [1, "x", 3] stops at axis 1.
        // It also keeps the indexing away from values that are not lists of three.
        for (int axis = 0; ok && axis < 3; ++axis) {
            const nlohmann::json& c = point[static_cast<std::size_t>(axis)];
            ok = c.is_number() && std::isfinite(c.get<double>()) &&
                 std::abs(c.get<double>()) <= kMaxWorldCoordinateM;
            if (ok) v[axis] = c.get<float>();
        }
        if (!ok) {
            level.Report(key, "must be a list of three numbers from " + NumberText(-kMaxWorldCoordinateM) +
                                  " to " + NumberText(kMaxWorldCoordinateM) + " m, not " + Shown(point) +
                                  "; the waypoint is left out");
            continue;
        }
        out.push_back(v);
    }
}

// Gives exactly one record per entry, so a level's index here equals its place in the list;
// CheckLevelCount relies on that size.
std::vector<LevelRecord> ReadLevels(const nlohmann::json& list, Problems& problems) {
    std::vector<LevelRecord> levels;
    levels.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        levels.push_back(ReadLevel(list[i], static_cast<int>(i), problems));
    return levels;
}

std::vector<LevelRecord> ReadLevelsFile(const std::filesystem::path& file, Problems& problems) {
    auto document = ReadContentDocument(file, kLevelsFile, problems);
    if (!document) return {};
    const nlohmann::json* list = ContentList(*document, kLevelsFile, "levels", problems);
    return list ? ReadLevels(*list, problems) : std::vector<LevelRecord>{};
}

}  // namespace zunk::content
