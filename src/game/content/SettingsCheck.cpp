/*
 * Runs the .json files of a resources folder through the readers registered for their names and
 * turns the complaints into problems. CheckSettingsResources lists and sorts the files, reads each
 * text and looks its stem up in Readers(). The readers complain through the JsonRecordReader sink,
 * which is redirected for one file at a time, and the records they build are thrown away. A file
 * that no reader claims is only parsed.
 */
#include "game/content/SettingsCheck.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "frame/JsonRecordReader.h"
#include "frame/PublisherLinks.h"
#include "frame/ZUNKGameplaySettings.h"
#include "frame/ZUNKSettings.h"
#include "game/content/ContentFile.h"
#include "menus/UIThemes.h"
#include "platform/services/FileRead.h"
#include "platform/services/JsonText.h"
#include "platform/services/Resources.h"
#include "tutorial/TutorialTexts.h"

namespace zunk::content {
namespace {

namespace fs = std::filesystem;

// Reads the members just to have them checked; both values land in the same string and are
// discarded. A member missing from this list is not read here, so a new one has to be added.
void CheckPublisherLinks(std::string_view text, std::string_view name) {
    auto parsed = JsonRecordReader::ParseRecord(text, PublisherLinks::kResourceName, name);
    if (!parsed) return;
    JsonRecordReader reader(*parsed, std::string(name));
    std::string link;
    for (const char* member : {"StorePageTemplate", "AdSettingsServerURL"}) reader.Read(member, link);
    reader.ReportUnknownMembers();
}

// The resource names the game loads, with the reader each goes through.
struct SettingsReader {
    // Compared with the file name without its extension.
    const char* resource;
    std::function<void(std::string_view text, std::string_view name)> read;
};

const std::vector<SettingsReader>& Readers() {
    static const std::vector<SettingsReader> readers = {
        {ZUNKGameplaySettings::kResourceName,
         [](std::string_view text, std::string_view name) { ZUNKGameplaySettings::FromJson(text, name); }},
        {ZUNKSettings::kResourceName,
         [](std::string_view text, std::string_view name) { ZUNKSettings::FromJson(text, name); }},
        {PublisherLinks::kResourceName, CheckPublisherLinks},
        {UIThemes::kResourceName,
         [](std::string_view text, std::string_view name) { UIThemes::FromJson(text, name); }},
        {TutorialTexts::kResourceName,
         [](std::string_view text, std::string_view name) { TutorialTexts::FromJson(text, name); }},
    };
    return readers;
}

}  // namespace

void CheckSettingsResources(const fs::path& resourcesDir, Problems& problems) {
    std::vector<fs::path> files;
    std::error_code ec;
    // Uses increment(ec) because ++ would throw on a failed step; the error ends the loop and is
    // handled below.
    for (fs::directory_iterator it(resourcesDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // A listing that breaks off halfway is reported as a whole, and the files found so far are not
    // checked.
    if (ec) {
        problems.Add("Resources", kDocumentRecord, "-", "cannot be listed (" + ec.message() + ")");
        return;
    }
    // Directory order is unspecified; sorting keeps the order of the problems the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string label = "Resources/" + path.filename().string();
        const std::string name = path.stem().string();
        engine::FileText file = engine::ReadRegularFile(path, engine::kMaxResourceBytes);
        if (!file.ok()) {
            problems.Add(label, kDocumentRecord, "-", "cannot be read (" + file.error + ")");
            continue;
        }
        auto reader = std::find_if(Readers().begin(), Readers().end(),
                                   [&](const SettingsReader& r) { return name == r.resource; });
        if (reader == Readers().end()) {
            // Nothing in the game loads it by this name; it must still be a sound document.
            engine::JsonText parsed = engine::ParseJson(file.text, /*allowComments=*/true);
            if (!parsed.ok()) problems.Add(label, kDocumentRecord, "-", parsed.error);
            continue;
        }
        // Lives until the end of this pass of the loop, so the complaints carry this file's label.
        // The views are copied into strings because a Problem owns its text.
        JsonRecordReader::SinkScope collect(
            [&](std::string_view record, std::string_view key, std::string_view problem) {
                problems.Add(label, std::string(record), std::string(key), std::string(problem));
            });
        reader->read(file.text, name);
    }
}

}  // namespace zunk::content
