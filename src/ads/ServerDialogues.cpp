/*
 * Decides at start-up which of three dialogues may appear, and keeps the stored counters that
 * limit how often they return. DecideDialogues reads the settings held in AdInitializer and writes
 * its results back there; the Shown calls come later, once a dialogue is on screen, and store the
 * markers. The update dialogue has to pass two filters, the skip counter and then the version.
 * g_skipResetPending carries a due counter reset from the first filter to whichever comes next:
 * the version step or UpdateDialogueShown.
 */
#include "ads/ServerDialogues.h"

#include "ads/AdInitializer.h"
#include "ads/LogText.h"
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

// The skip counter went back to 0 for a start-up that shows the update dialogue; it is stored
// once the dialogue is on screen, so a start-up that never shows it does not use up the turn.
bool g_skipResetPending = false;

}  // namespace

std::optional<float> ServerDialogues::AppVersion() {
    return engine::ParseFloat(ZUNKSettings::getBUNDLE_VERSION());
}

std::string ServerDialogues::InformationVersionKey(float version) {
    return "InformationVersion" + engine::FormatFloat(version);
}

// With a skip count of 2 and a stored 0, three start-ups return 1, 2 and 0: the first two clear
// the flag, the third leaves it set. A skip count of 0 turns skipping off and leaves both flag and
// store alone.
int ServerDialogues::ApplyUpdateDialogueSkip() {
    int saved = engine::PlayerPrefs::GetInt(kSkipKey);
    if (AdInitializer::ShouldShowUpdateDialogue && AdInitializer::UpdateDialogueSkipCount != 0) {
        if (saved < AdInitializer::UpdateDialogueSkipCount) {
            ++saved;
            AdInitializer::ShouldShowUpdateDialogue = false;
            engine::PlayerPrefs::SetInt(kSkipKey, saved);
        } else {
            // Only the returned value is 0 here. The store keeps the old count until the reset is
            // written, so a start-up that ends before that gets the same result next time.
            saved = 0;
            g_skipResetPending = true;
        }
    }
    return saved;
}

void ServerDialogues::ApplyUpdateDialogueVersion() {
    // A turn already skipped by the counter ends here, before the app version is even parsed.
    if (!AdInitializer::ShouldShowUpdateDialogue) return;
    std::optional<float> appVersion = AppVersion();
    if (!appVersion) {
        // Without a comparable version the dialogue could nag an up-to-date install forever.
        engine::Log::Error("Update dialogue not shown: the app version \"" +
                           engine::QuoteForLog(ZUNKSettings::getBUNDLE_VERSION()) +
                           "\" is not a decimal number");
        AdInitializer::ShouldShowUpdateDialogue = false;
    } else {
        // The comparison is strict: with app version 1.5, a server version of 1.5 shows nothing
        // and 2 shows the dialogue.
        AdInitializer::ShouldShowUpdateDialogue = AdInitializer::UpdateDialogueVersion > *appVersion;
    }
    // A turn that shows nothing because the app is up to date is used up at once: the counter
    // runs on for an installed version that has caught up.
    if (!AdInitializer::ShouldShowUpdateDialogue && g_skipResetPending) {
        g_skipResetPending = false;
        engine::PlayerPrefs::SetInt(kSkipKey, 0);
    }
}

void ServerDialogues::DecidePrivacyDialogue() {
    if (!AdInitializer::ShouldShowPrivacyDialogue) return;
    engine::Log::Info("Show Privacy Policy");
    // This only raises the flag. When the privacy marker is already stored,
    // WillShowPrivacyDialogue keeps the value it had.
    if (engine::PlayerPrefs::GetInt(kPrivacyKey) == 0) AdInitializer::WillShowPrivacyDialogue = true;
}

void ServerDialogues::DecideInformationDialogue() {
    if (!AdInitializer::ShouldShowInformationDialogue) {
        engine::Log::Error("Dont Show");
        return;
    }
    const std::string key = InformationVersionKey(AdInitializer::InformationDialogueVersion);
    engine::Log::Error("Getting " + key);
    // The marker belongs to one version: after version 2 was shown, version 2.5 has its own key
    // and is still due. Unlike the privacy step, this assigns either result.
    AdInitializer::WillShowInformationDialogue = engine::PlayerPrefs::GetInt(key) == 0;
}

void ServerDialogues::UpdateDialogueShown() {
    // Without a pending reset, as when the skip count is 0, the stored counter must stay
    // untouched.
    if (!g_skipResetPending) return;
    g_skipResetPending = false;
    engine::PlayerPrefs::SetInt(kSkipKey, 0);
}

void ServerDialogues::PrivacyDialogueShown() {
    engine::PlayerPrefs::SetInt(kPrivacyKey, 1);
}

void ServerDialogues::InformationDialogueShown() {
    // The key is built again from the current setting, so InformationDialogueVersion must not
    // change between the decision and this call, or the marker lands under another version.
    engine::PlayerPrefs::SetInt(InformationVersionKey(AdInitializer::InformationDialogueVersion), 1);
}

void ServerDialogues::ResetClassState() {
    // Only the flag in memory is cleared; the counters in the preference store stay.
    g_skipResetPending = false;
}

void ServerDialogues::DecideDialogues() {
    // The skip step has to come before the version step, which writes the reset that the skip step
    // may leave pending. The returned count is kept only for the log line.
    const int saved = ApplyUpdateDialogueSkip();
    ApplyUpdateDialogueVersion();
    DecidePrivacyDialogue();
    DecideInformationDialogue();
    // Copied after both filters have run; an earlier copy would let through a dialogue they had
    // rejected.
    AdInitializer::WillShowUpdateDialogueOnMainMenu = AdInitializer::ShouldShowUpdateDialogue;

    const std::string version = engine::FormatFloat(AdInitializer::UpdateDialogueVersion);
    engine::Log::Info("Final Show Update Dialogue Values | " +
                      BoolText(AdInitializer::ShouldShowUpdateDialogue) + " | " + version + " | " +
                      engine::QuoteForLog(AdInitializer::UpdateDialogueText) + " | " +
                      std::to_string(AdInitializer::UpdateDialogueSkipCount));
    engine::Log::Info("Current Version " + engine::QuoteForLog(ZUNKSettings::getBUNDLE_VERSION()) +
                      "Latest Live Version " + version + " SavedSkipCount " + std::to_string(saved));
}

ENGINE_REFLECT(ServerDialogues) {
    ENGINE_METHOD(DecideDialogues);
    ENGINE_METHOD(ApplyUpdateDialogueSkip);
    ENGINE_METHOD(ApplyUpdateDialogueVersion);
    ENGINE_METHOD(DecidePrivacyDialogue);
    ENGINE_METHOD(DecideInformationDialogue);
    ENGINE_METHOD(InformationVersionKey);
    ENGINE_METHOD(UpdateDialogueShown);
    ENGINE_METHOD(PrivacyDialogueShown);
    ENGINE_METHOD(InformationDialogueShown);
    ENGINE_RESET(&ServerDialogues::ResetClassState);
}

}  // namespace zunk
