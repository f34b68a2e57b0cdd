#pragma once
#include <string>

#include "platform/core/FieldCodec.h"

namespace zunk {

// The ad networks.
ENGINE_ENUM(AdvertisementType, int, NONE = 0, Admob = 1, Chartboost = 2, UnityAd = 3, AppLovin = 4,
            AdColony = 5, Vungle = 6, IconAd = 7)

// The app events at which an ad may be shown.
ENGINE_ENUM(AdvertisementEventType, int, Default = 0, GameStart = 1, PlayButtonPress = 2, SelectionScene = 3,
            GameplayStart = 4, GamePause = 5, GameComplete = 6, GameFail = 7, GameplayHome = 8,
            MainMenuExitDialogue = 9, GameplayExitDialogue = 10)

// The enumerator's name, as logs and composed preference keys use it.
inline std::string NameOf(AdvertisementType type) {
    return engine::FieldCodec<AdvertisementType>::ToText(type);
}
inline std::string NameOf(AdvertisementEventType type) {
    return engine::FieldCodec<AdvertisementEventType>::ToText(type);
}

// One icon ad of the settings.
struct IconAd {
    std::string IconURL;
    std::string PlayStoreURL;
};

}  // namespace zunk
