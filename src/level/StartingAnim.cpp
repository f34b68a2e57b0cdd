/*
 * Switches between two pairs of objects: Start shows the intro pair and hides the play pair, and a
 * delayed call swaps them back.
 */
#include "level/StartingAnim.h"

namespace zunk {
namespace {

// A reference that is not set is skipped, so the others still switch.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.get()) go->SetActive(active);
}

}  // namespace

void StartingAnim::Start() {
    StartAnim();
}

void StartingAnim::StartAnim() {
    ShowIntro(true);
    // Looked up by name, so EndAnim has to stay registered below under this spelling.
    Invoke("EndAnim", kAnimSeconds);
}

void StartingAnim::EndAnim() {
    ShowIntro(false);
}

void StartingAnim::ShowIntro(bool intro) {
    SetActive(AnimCam, intro);
    SetActive(StartingPanel, intro);
    SetActive(MainCam, !intro);
    SetActive(GPUI, !intro);
}

ENGINE_REFLECT(StartingAnim) {
    ENGINE_FIELD(AnimCam);
    ENGINE_FIELD(StartingPanel);
    ENGINE_FIELD(MainCam);
    ENGINE_FIELD(GPUI);
    ENGINE_METHOD(StartAnim);
    ENGINE_METHOD(EndAnim);
}

}  // namespace zunk
