/*
 * Compares the level count in the gameplay settings with the number of records read from
 * levels.json, and adds one problem when they differ. Settings that cannot be read or parsed end
 * the check early, with nothing added.
 */
#include "game/content/LevelCountCheck.h"

#include <string>

#include "frame/JsonRecordReader.h"
#include "frame/ZUNKGameplaySettings.h"
#include "game/content/ContentFile.h"
#include "game/content/LevelReader.h"
#include "platform/services/FileRead.h"
#include "platform/services/Resources.h"

namespace zunk::content {

void CheckLevelCount(const std::filesystem::path& assetsDir, Problems& problems) {
    const std::filesystem::path settings =
        assetsDir / "Resources" / (std::string(ZUNKGameplaySettings::kResourceName) + ".json");
    const engine::FileText file = engine::ReadRegularFile(settings, engine::kMaxResourceBytes);
    if (!file.ok()) return;  // the settings check reports an unreadable resource
    // The settings' own complaints are the settings check's to report, once.
    JsonRecordReader::SinkScope quiet([](std::string_view, std::string_view, std::string_view) {});
    const auto record = ZUNKGameplaySettings::FromJson(file.text, ZUNKGameplaySettings::kResourceName);
    if (!record) return;
    Problems ignored;  // the levels' own problems are the level check's
    // Broken levels count too, since the reader keeps one record for each list entry: three
    // entries with one unusable still give 3. A file that yields no list gives 0, which is then
    // compared like any other count.
    const std::size_t levels = ReadLevelsFile(assetsDir / kLevelsFile, ignored).size();
    if (record->TotalLevels == static_cast<int>(levels)) return;
    problems.Add(
        "Resources/" + settings.filename().string(), ZUNKGameplaySettings::kResourceName, "TotalLevels",
        "is " + std::to_string(record->TotalLevels) + " but " + kLevelsFile + " holds " +
            std::to_string(levels) + " levels; the level selection shows the levels of " + kLevelsFile);
}

}  // namespace zunk::content
