/*
 * Lets the player step through characters, confirm one and move on to the next scene. Start takes
 * the stored choice, and the next and previous steps wrap around CharacterPositions; all three end
 * in RefreshSelectedCharacter, which shows a single stand. CharacterChosen fixes and saves the
 * choice, then starts a timed chain: StopChosenCharacterWalk ends the walk and shows DoneUI, and
 * LoadNextScene follows. CharacterPositions and Characters share one index, so their entries must
 * be in the same order.
 */
#include "garage/CharacterSelection.h"

#include "frame/QTP_UIFade.h"
#include "frame/ZUNKApplication.h"
#include "garage/SelectedCharacter.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "presentation/SmoothLookAtYTarget.h"

namespace zunk {

void CharacterSelection::Start() {
    selectedCharacter = StoredCharacter(CharacterPositions.size(), "CharacterSelection on " + name());
    // Looked up before the refresh, which points it at the stand being shown.
    Target = engine::FindObjectOfType<SmoothTarget>();
    RefreshSelectedCharacter();
}

void CharacterSelection::RefreshSelectedCharacter() {
    const int count = static_cast<int>(CharacterPositions.size());
    // Checked before anything is hidden, so a number out of range leaves the stands as they are.
    if (selectedCharacter < 0 || selectedCharacter >= count) return;
    for (const auto& stand : CharacterPositions)
        if (engine::GameObject* go = stand.get()) go->SetActive(false);
    engine::GameObject* shown = CharacterPositions[static_cast<std::size_t>(selectedCharacter)].get();
    if (!shown) return;
    shown->SetActive(true);
    if (SmoothTarget* target = Target.get()) target->target = &shown->transform();
}

void CharacterSelection::SelectNextCharacter() {
    if (chosen_ || CharacterPositions.empty()) return;
    ++selectedCharacter;
    // With three stands, stepping on from 2 gives 3, which wraps to 0.
    if (selectedCharacter == static_cast<int>(CharacterPositions.size())) selectedCharacter = 0;
    RefreshSelectedCharacter();
}

void CharacterSelection::SelectPrevCharacter() {
    // Without the empty test, stepping back from 0 with no stands would give -1.
    if (chosen_ || CharacterPositions.empty()) return;
    selectedCharacter =
        selectedCharacter == 0 ? static_cast<int>(CharacterPositions.size()) - 1 : selectedCharacter - 1;
    RefreshSelectedCharacter();
}

void CharacterSelection::CharacterChosen() {
    if (chosen_) return;
    // Blocks a second press from scheduling the chain again, and stops the step methods from
    // changing selectedCharacter, which StopChosenCharacterWalk still needs to find the same
    // model.
    chosen_ = true;
    engine::PlayerPrefs::SetInt(kSelectedCharacterKey, selectedCharacter);
    SetChosen(true);
    Invoke("StopChosenCharacterWalk", kWalkSeconds);
    const std::size_t index = static_cast<std::size_t>(selectedCharacter);
    // A negative number becomes a huge index in the cast, so this one test covers both ends of the
    // range.
    engine::GameObject* model = index < Characters.size() ? Characters[index].get() : nullptr;
    if (engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera"); camera && model)
        if (auto* look = camera->GetComponent<SmoothLookAtYTarget>()) look->target = &model->transform();
    if (engine::GameObject* ui = UI.get())
        if (auto* fade = ui->GetComponent<QTP_UIFade>()) fade->FadeOut();
}

void CharacterSelection::StopChosenCharacterWalk() {
    SetChosen(false);
    if (engine::GameObject* done = DoneUI.get()) done->SetActive(true);
    Invoke("LoadNextScene", kDoneSeconds);
}

void CharacterSelection::LoadNextScene() {
    ZUNKApplication::LoadLevel(NextScene);
}

// Starts the walk with true and ends it with false. A missing model or Animator is only logged, so
// the timed steps carry on and the scene still changes.
void CharacterSelection::SetChosen(bool walking) {
    const std::size_t index = static_cast<std::size_t>(selectedCharacter);
    engine::GameObject* model = index < Characters.size() ? Characters[index].get() : nullptr;
    auto* animator = model ? model->GetComponent<engine::Animator>() : nullptr;
    if (animator)
        animator->SetBool(kChosen, walking);
    else
        engine::Log::Error("CharacterSelection on " + name() + ": character " +
                           std::to_string(selectedCharacter) + " has no model with an Animator");
}

ENGINE_REFLECT(CharacterSelection) {
    ENGINE_FIELD(CharacterPositions);
    ENGINE_FIELD(Characters);
    ENGINE_FIELD(selectedCharacter);
    ENGINE_FIELD(Target);
    ENGINE_FIELD(UI);
    ENGINE_FIELD(DoneUI);
    ENGINE_FIELD(NextScene);
    ENGINE_METHOD(RefreshSelectedCharacter);
    ENGINE_METHOD(SelectNextCharacter);
    ENGINE_METHOD(SelectPrevCharacter);
    ENGINE_METHOD(CharacterChosen);
    // Invoke names this method and LoadNextScene by string, so a rename must change those strings
    // too.
    ENGINE_METHOD(StopChosenCharacterWalk);
    ENGINE_METHOD(LoadNextScene);
}

}  // namespace zunk
