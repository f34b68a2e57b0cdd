/*
 * Turns the assets folder's level records into a level list file and proves the file by loading it
 * again. A problem in the records ends the run before the file is touched; otherwise they are
 * reduced to start point and difficulty, saved, loaded back, printed and compared. The listing is
 * made from the loaded copy, so it shows what a reader of the file gets.
 */
#include "game/LevelListCommand.h"

#include <string>
#include <vector>

#include "game/content/LevelReader.h"
#include "level/LevelContainer.h"
#include "platform/services/Math.h"

namespace zunk {
namespace {

LevelContainer ListOf(const std::vector<content::LevelRecord>& records) {
    LevelContainer list;
    for (const content::LevelRecord& record : records)
        list.Levels.push_back({record.startPositionM, record.difficulty});
    return list;
}

}  // namespace

int WriteLevelList(const std::filesystem::path& assetsDir, const std::filesystem::path& file,
                   std::ostream& out, std::ostream& err) {
    content::Problems problems;
    const std::vector<content::LevelRecord> records =
        content::ReadLevelsFile(assetsDir / content::kLevelsFile, problems);
    if (!problems.empty()) {
        problems.Print(err);
        err << "zunkdrive: the level list is not written: " << content::kLevelsFile << " has "
            << problems.size() << (problems.size() == 1 ? " problem" : " problems")
            << " (see --check-content)\n";
        return 1;
    }
    const LevelContainer written = ListOf(records);
    LevelContainer read;
    // Saving and loading share one handler, so a LevelListError from either ends the run before a
    // level is printed.
    try {
        written.Save(file);
        read = LevelContainer::Load(file);
    } catch (const LevelListError& e) {
        err << "zunkdrive: " << e.what() << '\n';
        return 1;
    }
    for (std::size_t i = 0; i < read.Levels.size(); ++i) {
        const Level& level = read.Levels[i];
        out << "level " << i << ": start " << engine::FormatFloat(level.StartPosition.x) << ' '
            << engine::FormatFloat(level.StartPosition.y) << ' ' << engine::FormatFloat(level.StartPosition.z)
            << ", difficulty " << level.DifficultyFactor;
        // Names come from the source records, since ListOf drops them; the index test keeps this
        // in range if more levels are read back than were written.
        if (i < records.size() && !records[i].name.empty()) out << " (" << records[i].name << ')';
        out << '\n';
    }
    if (read != written) {
        err << "zunkdrive: the level list " << file.string() << " reads back " << read.Levels.size()
            << " levels that differ from the " << written.Levels.size() << " written\n";
        return 1;
    }
    out << "Level list " << file.string() << ": " << read.Levels.size() << " levels written and read back\n";
    return 0;
}

}  // namespace zunk
