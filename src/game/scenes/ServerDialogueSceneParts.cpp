#include "game/scenes/ServerDialogueSceneParts.h"

#include "ads/DialogueTemplates.h"
#include "ads/InformationDialogueCheck.h"
#include "ads/PrivacyPolicyCheck.h"
#include "ads/UpdateDialogueShowTest.h"
#include "platform/core/GameObject.h"

namespace zunk::scenes {

// A menu is the first scene a player sees after the ad networks start, so a dialogue the
// settings switched on is put on screen there.
void AddServerDialogueWatchers() {
    engine::GameObject* watchers = engine::GameObject::Create("ServerDialogues");
    watchers->AddComponent<UpdateDialogueShowTest>()->UpdateDialogue = dialogues::UpdateDialogueTemplate();
    watchers->AddComponent<InformationDialogueCheck>()->InformationDialogue =
        dialogues::InformationDialogueTemplate();
    watchers->AddComponent<PrivacyPolicyCheck>()->PrivacyDialogue = dialogues::PrivacyDialogueTemplate();
}

}  // namespace zunk::scenes
