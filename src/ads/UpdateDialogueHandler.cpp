/*
 * Fills the update dialogue with the message held in AdInitializer and closes it on either button,
 * since both handlers end in Done.
 */
#include "ads/UpdateDialogueHandler.h"

#include "ads/AdInitializer.h"
#include "platform/core/Time.h"

namespace zunk {

void UpdateDialogueHandler::Start() {
    if (UpdateText) UpdateText->text = AdInitializer::UpdateDialogueText;
}

void UpdateDialogueHandler::UpdateButtonPress() {
    AdInitializer::RateUsButtonPress();
    Done();
}

void UpdateDialogueHandler::NotNowButtonPressed() {
    Done();
}

void UpdateDialogueHandler::Done() {
    // The scale is set to 1 outright, not to an earlier value, so a scene stopped at 0 runs again.
    engine::Time::SetTimeScale(1.0f);
    engine::Destroy(&gameObject());
}

ENGINE_REFLECT(UpdateDialogueHandler) {
    ENGINE_FIELD(UpdateText);
    ENGINE_METHOD(UpdateButtonPress);
    ENGINE_METHOD(NotNowButtonPressed);
    ENGINE_METHOD(Done);
}

}  // namespace zunk
