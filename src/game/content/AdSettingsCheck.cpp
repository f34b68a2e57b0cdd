/*
 * Runs the XML ad settings documents of an assets folder through the text checks of
 * AdvertisementHandler and files what they find as problems. Each folder is listed in sorted
 * order, each file is read under a size cap, and the file's name decides which of the two checks
 * it gets.
 */
#include "game/content/AdSettingsCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdvertisementHandler.h"
#include "ads/PublisherConfig.h"
#include "game/content/ContentFile.h"
#include "platform/services/FileRead.h"

namespace zunk::content {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBrandFile = "ApplicationBrands.xml";
constexpr const char* kDocumentFolders[] = {"ZUNKAds/ManualXML", "ad_settings/advertisement_settings"};

// Directory iteration has no fixed order, so the sort keeps the problem list the same from run to
// run. A missing folder gives an empty list, since the error code takes the place of an exception.
std::vector<fs::path> XmlFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".xml") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void CheckAdSettingsDocuments(const fs::path& assetsDir, Problems& problems) {
    for (const char* folder : kDocumentFolders) {
        for (const fs::path& path : XmlFilesIn(assetsDir / folder)) {
            // Relative to the assets folder, with forward slashes on every platform, such as
            // ZUNKAds/ManualXML/ApplicationBrands.xml.
            const std::string name = fs::path(folder).append(path.filename().string()).generic_string();
            const engine::FileText file = engine::ReadRegularFile(path, PublisherConfig::MaxDocumentBytes());
            if (!file.ok()) {
                problems.Add(name, kDocumentRecord, "-", "cannot be read (" + file.error + ")");
                continue;
            }
            const bool brands = path.filename() == kBrandFile;
            const std::vector<std::string> found = brands
                                                       ? AdvertisementHandler::CheckBrandFileText(file.text)
                                                       : AdvertisementHandler::CheckDocumentText(file.text);
            for (const std::string& what : found) problems.Add(name, kDocumentRecord, "-", what);
        }
    }
}

}  // namespace zunk::content
