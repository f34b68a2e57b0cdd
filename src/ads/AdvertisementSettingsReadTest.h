#pragma once
#include <string>

#include "ads/AdvertisementTypes.h"
#include "platform/core/GameObject.h"

namespace zunk {

class AdvertisementHandler;

// Test-scene tool: draws the ad for a chosen event from the loaded settings, and fetches a text
// from a link to show what the server answers.
class AdvertisementSettingsReadTest : public engine::Component {
    ENGINE_COMPONENT(AdvertisementSettingsReadTest, engine::Component)
public:
    // The settings owner, taken when the component starts. Not owned: it is the class-wide
    // handler, and it is looked up again if that has been replaced since.
    AdvertisementHandler* Handler = nullptr;
    AdvertisementEventType AtEvent = AdvertisementEventType::GameComplete;
    AdvertisementType AdShowingThisTime = AdvertisementType::NONE;
    // Empty at start: the brand file's address on the ad-settings server.
    std::string url;
    std::string FileData;

    void Start() override;

    // Advances the event's skip counter, as a real app event does.
    void TestAdToShowAtSelectedEvent();
    void GetOnlineFileDataButtonClick();
    engine::Coroutine GetOnlineFileData();
};

}  // namespace zunk
