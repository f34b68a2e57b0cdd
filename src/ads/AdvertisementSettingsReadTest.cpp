/*
 * Draws an ad type for a chosen event from the loaded settings and downloads a text from a link,
 * leaving the results in reflected fields and the log. Start takes the handler and fills an empty
 * link; after that the draw and the download run independently of each other.
 */
#include "ads/AdvertisementSettingsReadTest.h"

#include "ads/AdvertisementHandler.h"
#include "platform/services/Ascii.h"
#include "platform/services/Log.h"
#include "platform/web/WebRequest.h"

namespace zunk {

void AdvertisementSettingsReadTest::Start() {
    Handler = AdvertisementHandler::GetInstance();
    if (url.empty()) url = AdvertisementHandler::BrandFileURL();
}

void AdvertisementSettingsReadTest::TestAdToShowAtSelectedEvent() {
    // The stored pointer is only compared here and not followed, because the handler it names may
    // have been replaced and destroyed since Start.
    if (Handler != AdvertisementHandler::instance.get()) Handler = AdvertisementHandler::GetInstance();
    if (!Handler) {
        engine::Log::Error("AdvertisementSettingsReadTest: the ad settings could not be loaded");
        return;
    }
    AdShowingThisTime = Handler->GetAdTypeToShowAtAdEvent(AtEvent);
}

void AdvertisementSettingsReadTest::GetOnlineFileDataButtonClick() {
    engine::Log::Info("Get File");
    StartCoroutine("GetOnlineFileData");
}

engine::Coroutine AdvertisementSettingsReadTest::GetOnlineFileData() {
    engine::Log::Info("File Data 1");
    auto request = engine::WebRequest::Get(url);
    co_await request;
    engine::Log::Info("File Data 2");
    if (!request->error().empty()) {
        engine::Log::Warning("Reading " + engine::QuoteForLog(url) +
                             " failed: " + engine::QuoteForLog(request->error()));
        // Clears the text so a failed read does not leave an earlier answer looking like the
        // current one.
        FileData.clear();
        co_return;
    }
    FileData = request->text();
    engine::Log::Info(engine::QuoteForLog(FileData));
}

ENGINE_REFLECT(AdvertisementSettingsReadTest) {
    ENGINE_FIELD(AtEvent);
    ENGINE_FIELD(AdShowingThisTime);
    ENGINE_FIELD(url);
    ENGINE_FIELD(FileData);
    ENGINE_METHOD(TestAdToShowAtSelectedEvent);
    ENGINE_METHOD(GetOnlineFileDataButtonClick);
    ENGINE_METHOD(GetOnlineFileData);
}

}  // namespace zunk
