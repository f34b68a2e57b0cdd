/*
 * Defines four replaceable id texts and exposes them to reflection. Each starts from a constant of
 * this file, and the reset hook assigns the same constants again, so a value replaced at run time
 * does not outlast a reset.
 */
#include "frame/Constants.h"

#include "platform/core/GameObject.h"

namespace zunk {
namespace {
// Sandbox ids of the game's AdColony account.
constexpr const char* kAppID = "app5c1e9a0b7d24f3816e";
constexpr const char* kInterstitialZoneID = "vz3a7f0c92e14b6d58a0";
constexpr const char* kCurrencyZoneID = "vz81d4e6b03f2a9c7e15b0d6";
constexpr const char* kBannerZoneID = "vz0e6c2b8f41d937a5c2";
}  // namespace

std::string Constants::AppID = kAppID;
std::string Constants::InterstitialZoneID = kInterstitialZoneID;
std::string Constants::CurrencyZoneID = kCurrencyZoneID;
std::string Constants::BannerZoneID = kBannerZoneID;

ENGINE_REFLECT(Constants) {
    ENGINE_FIELD(AppID);
    ENGINE_FIELD(InterstitialZoneID);
    ENGINE_FIELD(CurrencyZoneID);
    ENGINE_FIELD(BannerZoneID);
    // An id added above needs its line here too, or its replaced value would survive the reset.
    ENGINE_RESET([] {
        Constants::AppID = kAppID;
        Constants::InterstitialZoneID = kInterstitialZoneID;
        Constants::CurrencyZoneID = kCurrencyZoneID;
        Constants::BannerZoneID = kBannerZoneID;
    });
}

}  // namespace zunk
