#pragma once
#include <memory>
#include <string>

#include "platform/adsdk/AdSdkTypes.h"

namespace engine::adsdk {

// An AdColony banner view, handed out by AdColony::OnAdViewLoaded. It is on screen from the
// moment it loads until hidden or destroyed.
class AdColonyAdView {
public:
    AdColonyAdView(std::string zoneId, AdSize size, AdPosition position);
    ~AdColonyAdView();
    AdColonyAdView(const AdColonyAdView&) = delete;
    AdColonyAdView& operator=(const AdColonyAdView&) = delete;

    const std::string& zoneId() const { return zoneId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    void ShowAdView();
    void HideAdView();
    void DestroyAdView();
    bool IsVisible() const;

    struct State;

private:
    friend class AdColony;
    void MarkLoaded();

    std::string zoneId_;
    AdSize size_;
    AdPosition position_;
    std::shared_ptr<State> state_;
};

}  // namespace engine::adsdk
