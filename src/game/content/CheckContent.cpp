/*
 * Runs a fixed list of checkers over an assets folder, gathers what they report in one Problems
 * object, and prints it with a count. Each checker is handed just the folder and the shared
 * problem list, so it loads the files it needs by itself.
 */
#include "game/content/CheckContent.h"

#include <functional>
#include <string>
#include <vector>

#include "game/content/AdSettingsCheck.h"
#include "game/content/ChaseReader.h"
#include "game/content/LevelCountCheck.h"
#include "game/content/LevelReader.h"
#include "game/content/RaceReader.h"
#include "game/content/RewardsReader.h"
#include "game/content/SettingsCheck.h"
#include "game/content/TownReader.h"
#include "game/content/VehicleReader.h"

namespace zunk::content {
namespace {

namespace fs = std::filesystem;

using Checker = std::function<void(const fs::path& assetsDir, Problems& problems)>;

// Every checker the content check runs, in the order their problems are printed.
const std::vector<Checker>& Checkers() {
    // Built on the first call and kept, so the reference handed back stays valid. A new checker
    // goes where its problems should appear in the output.
    static const std::vector<Checker> checkers = {
        [](const fs::path& dir, Problems& p) { ReadLevelsFile(dir / kLevelsFile, p); },
        [](const fs::path& dir, Problems& p) { ReadVehiclesFile(dir / kVehiclesFile, p); },
        [](const fs::path& dir, Problems& p) {
            Problems again;  // the two files' own problems are reported above
            // The race check needs the levels together with the number of cars, so both files are
            // read a second time here.
            CheckRaceVehicles(ReadLevelsFile(dir / kLevelsFile, again),
                              ReadVehiclesFile(dir / kVehiclesFile, again).size(), p);
        },
        [](const fs::path& dir, Problems& p) { CheckSettingsResources(dir / "Resources", p); },
        CheckAdSettingsDocuments,
        CheckRewardsFile,
        CheckLevelCount,
        CheckOpponentVehicles,
        CheckTownFile,
    };
    return checkers;
}

}  // namespace

Problems ValidateAssets(const fs::path& assetsDir) {
    Problems problems;
    for (const Checker& check : Checkers()) check(assetsDir, problems);
    return problems;
}

int CheckContent(const fs::path& assetsDir, std::ostream& out) {
    const Problems problems = ValidateAssets(assetsDir);
    problems.Print(out);
    const std::size_t n = problems.size();
    out << "Content check of " << assetsDir.string() << ": "
        << (n == 0 ? std::string("no problems") : std::to_string(n) + (n == 1 ? " problem" : " problems"))
        << '\n';
    // Zero means that no checker found anything to report.
    return static_cast<int>(n);
}

}  // namespace zunk::content
