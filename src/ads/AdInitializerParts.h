#pragma once
// Shared by the source files of the ad controller only.
#include <string>
#include <string_view>

#include "ads/AdvertisementHandler.h"
#include "platform/services/Log.h"

namespace zunk::adinitializer {

// Ids and links come from the settings document: outside text in a log line.
inline std::string Q(std::string_view text) {
    return engine::QuoteForLog(text);
}

// The settings owner, created (with its local chain) on first use.
inline AdvertisementHandler* Handler() {
    if (AdvertisementHandler::instance) return AdvertisementHandler::instance.get();
    return AdvertisementHandler::GetInstance();
}

// The state each part keeps for itself, back to its process-start value.
void ResetStartUp();
void ResetFailureWalk();

}  // namespace zunk::adinitializer
