/*
 * Turns a level's checkpoint list into records, appending the usable ones in file order and
 * reporting what is wrong with the others.
 */
#include "game/content/CheckpointReader.h"

#include <string>

#include "game/content/ContentLimits.h"

namespace zunk::content {

void ReadCheckpoints(FieldReader& level, std::vector<CheckpointRecord>& out) {
    constexpr const char* kKey = "checkpoints";
    constexpr const char* kLeftOut = "the checkpoint is left out";
    const nlohmann::json* list = level.List(kKey);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i == kMaxListEntries) {
            level.Report(
                kKey, "has more than " + std::to_string(kMaxListEntries) + " entries; the rest are left out");
            break;
        }
        auto entry = level.Entry(kKey, i, (*list)[i], kLeftOut);
        if (!entry) continue;
        CheckpointRecord point;
        // Numbered by the records kept so far, not by the list index: when entry 0 is kept and
        // entry 1 left out, a nameless entry 2 becomes "Checkpoint1".
        point.name = entry->Text("name").value_or("Checkpoint" + std::to_string(out.size()));
        point.sizeM = entry->Vector("size", kMinBoxSizeM, kMaxBoxSizeM, "m").value_or(point.sizeM);
        auto position = entry->Vector("position", -kMaxWorldCoordinateM, kMaxWorldCoordinateM, "m", kLeftOut);
        // A bad position has already been reported by Vector; an absent one still needs a message.
        if (!position && !entry->Has("position"))
            entry->Report("position", std::string("missing; ") + kLeftOut);
        // Runs before the entry is dropped, so a misspelt "position" key is named as well.
        entry->ReportUnknownKeys();
        if (!position) continue;
        point.positionM = *position;
        out.push_back(std::move(point));
    }
}

}  // namespace zunk::content
