// The ad settings document as the game reads it: a text from the settings server (checked in full,
// then swapped in and saved as the local copy), a parsed document, and the local copy read from
// the data folder at start-up.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "ads/AdSettingsDocument.h"
#include "ads/AdvertisementHandler.h"
#include "platform/services/Application.h"
#include "platform/services/FileRead.h"

namespace {

using zunk::AdvertisementHandler;

struct Snapshot {
    std::string brand;
    std::size_t events;
    std::vector<zunk::AdvertisementType> failureStack;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const AdvertisementHandler& h) {
    return {h.ApplicationBrandNameSTR, h.AdEvents.size(), h.FailureStack};
}

AdvertisementHandler& Live() {
    static AdvertisementHandler* handler = [] {
        const auto& scratch = fuzzsupport::ScratchFolder();
        engine::Application::SetPersistentDataPath(scratch / "data");
        engine::Application::SetDataPath(scratch / "assets");  // no packed copy: the built-in text
        return new AdvertisementHandler();
    }();
    return *handler;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AdvertisementHandler& live = Live();
    const std::string text(fuzzsupport::AsText(data, size));

    // From the server: a refused text leaves the live settings and the local copy as they were.
    const Snapshot before = Take(live);
    const std::string localPath = live.GetAdSettingsPersistanceSotorageLocalFilePath();
    const engine::FileText copyBefore = engine::ReadRegularFile(localPath, 64u << 20);
    const bool loaded = live.ReadFileFromXMLData(text);
    const bool checkPasses = AdvertisementHandler::CheckDocumentText(text).empty();
    fuzzsupport::Require(loaded == checkPasses, "the check and the load disagree on a settings text");
    if (loaded) {
        fuzzsupport::Require(engine::ReadRegularFile(localPath, 64u << 20).text == text,
                             "a loaded text is not the local copy");
    } else {
        fuzzsupport::Require(Take(live) == before, "a refused text changed the live settings");
        fuzzsupport::Require(engine::ReadRegularFile(localPath, 64u << 20).text == copyBefore.text,
                             "a refused text changed the local copy");
    }

    // A document already parsed (the loader's second entry).
    pugi::xml_document doc;
    if (!zunk::adsettings::ParseDocumentText(text, doc)) {
        const Snapshot mid = Take(live);
        if (!live.LoadAdsSettingsFromXMLDocument(doc))
            fuzzsupport::Require(Take(live) == mid, "a refused document changed the live settings");
    }

    // The same bytes as the local copy found at start-up: the chain falls back, never fails.
    fuzzsupport::WriteBytes(localPath, text);
    AdvertisementHandler fresh;
    fuzzsupport::Require(fresh.Loaded(), "the local chain failed on a damaged local copy");
    return 0;
}
