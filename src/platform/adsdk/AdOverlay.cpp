#include "platform/adsdk/AdOverlay.h"

#include "platform/adsdk/AdSdkSystem.h"

namespace engine::adsdk {

ENGINE_REFLECT(AdOverlay) {
    ENGINE_FIELD(network);
    ENGINE_FIELD(caption);
    ENGINE_FIELD(video);
    ENGINE_METHOD(Close);
    ENGINE_METHOD(SecondsLeft);
}

void AdOverlay::Close() {
    AdSdkSystem::Get().CloseOverlay(session, AdSdkSystem::OverlayEnd::CloseButton);
}

float AdOverlay::SecondsLeft() const {
    return static_cast<float>(AdSdkSystem::Get().SecondsLeft(session));
}

void AdOverlay::OnDestroy() {
    // Gone with its scene (or destroyed by someone else): the ad still ends, once.
    AdSdkSystem::Get().CloseOverlay(session, AdSdkSystem::OverlayEnd::ObjectGone);
}

}  // namespace engine::adsdk
