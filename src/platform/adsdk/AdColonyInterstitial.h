#pragma once
#include <string>

namespace engine::adsdk {

// One loaded AdColony interstitial, handed out by AdColony::OnRequestInterstitial and shown with
// AdColony::ShowAd. It can be shown once; it expires when its server withdraws it.
class AdColonyInterstitial {
public:
    AdColonyInterstitial(std::string zoneId, long long id) : zoneId_(std::move(zoneId)), id_(id) {}

    const std::string& zoneId() const { return zoneId_; }
    long long id() const { return id_; }
    bool Expired() const { return expired_; }
    bool Shown() const { return shown_; }

private:
    friend class AdColony;
    std::string zoneId_;
    long long id_;
    bool expired_ = false;
    bool shown_ = false;
    unsigned long emptyCount_ = 0;  // the sandbox's count when it loaded
    bool withPopups_ = false;
};

}  // namespace engine::adsdk
