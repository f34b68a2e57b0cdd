#pragma once
#include "platform/core/Prefab.h"

// The templates of the server dialogues, registered by name at start-up so scenes and content
// can name them (engine::Prefab::Find). Each builds its own canvas above the scene, with a
// dimmed backdrop that keeps the pointer off the scene until a button closes the dialogue.
namespace zunk::dialogues {

inline constexpr const char* kUpdateDialogue = "UpdateDialogue";
inline constexpr const char* kInformationDialogue = "InformationDialogue";
inline constexpr const char* kPrivacyDialogue = "PrivacyDialogue";

// Message "UpdateDialogueText"; buttons "UpdateNowButton" (UpdateButtonPress) and
// "UpdateNotNowButton" (NotNowButtonPressed).
engine::Prefab UpdateDialogueTemplate();
// "InformationDialogueHeading", "InformationDialogueText"; button "InformationDoneButton".
engine::Prefab InformationDialogueTemplate();
// Message "PrivacyDialogueText"; buttons "PrivacyPolicyButton" (PrivacyButtonPress) and
// "PrivacyAcceptButton" (Done).
engine::Prefab PrivacyDialogueTemplate();

}  // namespace zunk::dialogues
