#include "ads/ServerDialogues.h"

#include "ads/AdInitializer.h"
#include "frame/ZUNKSettings.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/services/Math.h"

namespace zunk {
namespace {

constexpr const char* kSkipKey = "UpdateDialogueSkip";
constexpr const char* kPrivacyKey = "PrivacyPolicy";

std::string BoolText(bool value) {
    return engine::FieldCodec<bool>::ToText(value);
}

}  // namespace

std::optional<float> ServerDialogues::AppVersion() {
    return engine::ParseFloat(ZUNKSettings::getBUNDLE_VERSION());
}

std::string ServerDialogues::InformationVersionKey(float version) {
    return "InformationVersion" + engine::FormatFloat(version);
}

int ServerDialogues::ApplyUpdateDialogueSkip() {
    int saved = engine::PlayerPrefs::GetInt(kSkipKey);
    if (AdInitializer::ShouldShowUpdateDialogue && AdInitializer::UpdateDialogueSkipCount != 0) {
        if (saved < AdInitializer::UpdateDialogueSkipCount) {
            ++saved;
            AdInitializer::ShouldShowUpdateDialogue = false;
        } else {
            saved = 0;
        }
        engine::PlayerPrefs::SetInt(kSkipKey, saved);
    }
    return saved;
}

void ServerDialogues::ApplyUpdateDialogueVersion() {
    if (!AdInitializer::ShouldShowUpdateDialogue) return;
    std::optional<float> appVersion = AppVersion();
    if (!appVersion) {
        // Without a comparable version the dialogue could nag an up-to-date install forever.
        engine::Log::Error("Update dialogue not shown: the app version \"" +
                           ZUNKSettings::getBUNDLE_VERSION() + "\" is not a decimal number");
        AdInitializer::ShouldShowUpdateDialogue = false;
        return;
    }
    AdInitializer::ShouldShowUpdateDialogue = AdInitializer::UpdateDialogueVersion > *appVersion;
}

void ServerDialogues::DecidePrivacyDialogue() {
    if (!AdInitializer::ShouldShowPrivacyDialogue) return;
    engine::Log::Info("Show Privacy Policy");
    if (engine::PlayerPrefs::GetInt(kPrivacyKey) == 0) {
        AdInitializer::WillShowPrivacyDialogue = true;
        engine::PlayerPrefs::SetInt(kPrivacyKey, 1);
    }
}

void ServerDialogues::DecideInformationDialogue() {
    if (!AdInitializer::ShouldShowInformationDialogue) {
        engine::Log::Error("Dont Show");
        return;
    }
    const std::string key = InformationVersionKey(AdInitializer::InformationDialogueVersion);
    engine::Log::Error("Getting " + key);
    if (engine::PlayerPrefs::GetInt(key) == 0) {
        AdInitializer::WillShowInformationDialogue = true;
        engine::PlayerPrefs::SetInt(key, 1);
    } else {
        AdInitializer::WillShowInformationDialogue = false;
    }
}

void ServerDialogues::DecideDialogues() {
    const int saved = ApplyUpdateDialogueSkip();
    ApplyUpdateDialogueVersion();
    DecidePrivacyDialogue();
    DecideInformationDialogue();
    AdInitializer::WillShowUpdateDialogueOnMainMenu = AdInitializer::ShouldShowUpdateDialogue;

    const std::string version = engine::FormatFloat(AdInitializer::UpdateDialogueVersion);
    engine::Log::Info("Final Show Update Dialogue Values | " +
                      BoolText(AdInitializer::ShouldShowUpdateDialogue) + " | " + version + " | " +
                      AdInitializer::UpdateDialogueText + " | " +
                      std::to_string(AdInitializer::UpdateDialogueSkipCount));
    engine::Log::Info("Current Version " + ZUNKSettings::getBUNDLE_VERSION() + "Latest Live Version " +
                      version + " SavedSkipCount " + std::to_string(saved));
}

ENGINE_REFLECT(ServerDialogues) {
    ENGINE_METHOD(DecideDialogues);
    ENGINE_METHOD(ApplyUpdateDialogueSkip);
    ENGINE_METHOD(ApplyUpdateDialogueVersion);
    ENGINE_METHOD(DecidePrivacyDialogue);
    ENGINE_METHOD(DecideInformationDialogue);
    ENGINE_METHOD(InformationVersionKey);
}

}  // namespace zunk
