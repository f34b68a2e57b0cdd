#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// A test-scene button for the rewarded video: 250 x 200 at (10, 10) from the top left, labelled
// "Show Ad" while Unity Ads is ready for zoneId (empty: the default placement) and "Waiting..."
// otherwise. Pressing it plays the controller's rewarded video and logs "Incentivize User" when
// the video was watched to the end.
class UnityAdsRewardedButton : public engine::Component {
    ENGINE_COMPONENT(UnityAdsRewardedButton, engine::Component)
public:
    static constexpr const char* kButtonObjectName = "UnityAdsRewardedButton";

    std::string zoneId;
    int rewardQty = 250;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The button's handler.
    void ShowRewardedAd();

    // The label the button shows now.
    std::string Caption() const;

private:
    engine::Ref<engine::GameObject> button_;
    engine::Ref<engine::Text> label_;
};

}  // namespace zunk
