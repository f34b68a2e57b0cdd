/*
 * Builds a small overlay button in code that plays a rewarded video. Start nests three objects
 * under this component's own: a canvas root, the button and its text label. Update then asks for
 * the ad's readiness every frame to refresh the label, a press reaches ShowRewardedAd through the
 * listener, and OnDestroy removes the root.
 */
#include "ads/UnityAdsRewardedButton.h"

#include "ads/AdInitializer.h"
#include "platform/adsdk/UnityAds.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace zunk {

namespace {
// Above the scene's own interface, below full-screen ads.
constexpr int kSortingOrder = 100;
}  // namespace

void UnityAdsRewardedButton::Start() {
    engine::GameObject* root = engine::GameObject::Create(kButtonObjectName, &transform());
    root->AddComponent<engine::RectTransform>()->StretchToParent();
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;

    engine::GameObject* buttonObject = engine::GameObject::Create("Button", &root->transform());
    auto* rect = buttonObject->AddComponent<engine::RectTransform>();
    // Anchors and pivot all sit at the top left corner, so the negative y offset below moves the
    // button down into view.
    rect->anchorMin = rect->anchorMax = engine::Vector2(0.0f, 1.0f);
    rect->pivot = engine::Vector2(0.0f, 1.0f);
    rect->anchoredPosition = engine::Vector2(10.0f, -10.0f);
    rect->sizeDelta = engine::Vector2(250.0f, 200.0f);
    buttonObject->AddComponent<engine::Image>();
    // The handler is bound by name, so this text has to match the method registered in
    // ENGINE_REFLECT.
    buttonObject->AddComponent<engine::Button>()->onClick.AddPersistentListener(this, "ShowRewardedAd");

    engine::GameObject* labelObject = engine::GameObject::Create("Label", &buttonObject->transform());
    labelObject->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* text = labelObject->AddComponent<engine::Text>();
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->fontSize = 24;
    text->text = Caption();

    // button_ holds the canvas root, not the button object, so that OnDestroy can remove the whole
    // tree through it.
    button_ = root;
    label_ = text;
}

void UnityAdsRewardedButton::Update() {
    if (engine::Text* text = label_.get()) text->text = Caption();
}

void UnityAdsRewardedButton::OnDestroy() {
    // If only the component is removed, its object lives on and would keep the button, so the root
    // is destroyed explicitly.
    if (engine::GameObject* root = button_.get()) engine::Destroy(root);
}

std::string UnityAdsRewardedButton::Caption() const {
    return engine::adsdk::UnityAds::IsReady(zoneId) ? "Show Ad" : "Waiting...";
}

void UnityAdsRewardedButton::ShowRewardedAd() {
    // The callback captures nothing, so it stays valid even if this button is destroyed while the
    // video plays.
    AdInitializer::ShowUnityAdIncentivized([](bool watched) {
        if (watched) engine::Log::Info("Incentivize User");
    });
}

ENGINE_REFLECT(UnityAdsRewardedButton) {
    ENGINE_FIELD(zoneId);
    ENGINE_FIELD(rewardQty);
    ENGINE_METHOD(ShowRewardedAd);
    ENGINE_METHOD(Caption);
}

}  // namespace zunk
