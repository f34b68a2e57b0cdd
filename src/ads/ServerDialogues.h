#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace zunk {

// The rules that turn the settings' should-show flags of the update, privacy and information
// dialogues into will-show flags. They run once per app run, when the ad networks start
// (AdInitializer::LoadAds), and read the limiting counters in the preference store:
// "UpdateDialogueSkip", "PrivacyPolicy" and "InformationVersion" + version. A marker that means
// "this one was shown" is stored by the *Shown calls of the watcher that puts the dialogue on
// screen, never by the decision: a dialogue with no scene to show it comes back next start.
class ServerDialogues {
    ENGINE_CLASS(ServerDialogues)
public:
    // The whole decision in its fixed order: update (skip counter, then version), privacy,
    // information, then WillShowUpdateDialogueOnMainMenu <- ShouldShowUpdateDialogue, then the
    // update dialogue's summary log lines. Never throws; a bad app version only stops the update
    // dialogue from being shown.
    static void DecideDialogues();

    // The single steps, in the order DecideDialogues runs them (exposed for the scenario runner
    // and tests; the order matters, so callers normally use DecideDialogues).
    // Advances or clears the "UpdateDialogueSkip" counter and may clear ShouldShowUpdateDialogue.
    // Returns the counter value after the step.
    static int ApplyUpdateDialogueSkip();
    // Clears ShouldShowUpdateDialogue unless UpdateDialogueVersion beats the app's version.
    static void ApplyUpdateDialogueVersion();
    static void DecidePrivacyDialogue();
    static void DecideInformationDialogue();

    // A watcher placed the dialogue. The update dialogue's turn: the skip counter back to 0, when
    // the decision reset it; the privacy dialogue: "PrivacyPolicy" 1; the information dialogue:
    // its version key 1.
    static void UpdateDialogueShown();
    static void PrivacyDialogueShown();
    static void InformationDialogueShown();

    // The app's own version: ZUNKSettings' bundle version read as a decimal number; none when
    // the text is not one.
    static std::optional<float> AppVersion();
    // "InformationVersion" followed by the version's shortest decimal text ("InformationVersion1",
    // "InformationVersion2.5").
    static std::string InformationVersionKey(float version);

    static void ResetClassState();
};

}  // namespace zunk
