// The brand file from the settings server: text to document, then the entry of the game's brand
// applied.
#include <string>

#include "FuzzSupport.h"
#include "ads/AdSettingsDocument.h"
#include "ads/AdvertisementHandler.h"
#include "frame/ZUNKSettings.h"
#include "platform/services/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once and kept for the whole run, so a brand applied by one input is still in place
    // when the next arrives. Both data paths are set before construction, so the handler starts
    // against the scratch folder.
    static zunk::AdvertisementHandler* handler = [] {
        const auto& scratch = fuzzsupport::ScratchFolder();
        engine::Application::SetPersistentDataPath(scratch / "data");
        engine::Application::SetDataPath(scratch / "assets");
        return new zunk::AdvertisementHandler();
    }();
    const std::string_view text = fuzzsupport::AsText(data, size);
    const bool checkPasses = zunk::AdvertisementHandler::CheckBrandFileText(text).empty();
    pugi::xml_document doc;
    // ParseDocumentText gives a true value on failure, so this branch is the malformed case and
    // there is no document to load.
    if (zunk::adsettings::ParseDocumentText(text, doc)) {
        fuzzsupport::Require(!checkPasses, "the check passed a brand file that is not well-formed");
        return 0;
    }
    for (const char* brand : {"ZUNK Games", ""}) {
        const bool loaded = handler->LoadBrandSettingsFromXMLDocument(doc, brand);
        // The rule runs one way: a load may still succeed on a text the check refused.
        if (checkPasses) fuzzsupport::Require(loaded, "the check passed a brand file the load refused");
    }
    (void)zunk::ZUNKSettings::getBrand();
    return 0;
}
