/*
 * Copies the server's texts into the labels once, at start, and closes the dialogue on its button.
 */
#include "ads/InformationDialogueHandler.h"

#include "ads/AdInitializer.h"
#include "platform/core/Time.h"

namespace zunk {

void InformationDialogueHandler::Start() {
    if (Text) Text->text = AdInitializer::InformationDialogueText;
    if (Heading) Heading->text = AdInitializer::InformationDialogueHeading;
}

void InformationDialogueHandler::DoneInformation() {
    // Sets normal speed outright, whatever the scale was before.
    engine::Time::SetTimeScale(1.0f);
    engine::Destroy(&gameObject());
}

ENGINE_REFLECT(InformationDialogueHandler) {
    ENGINE_FIELD(Text);
    ENGINE_FIELD(Heading);
    ENGINE_METHOD(DoneInformation);
}

}  // namespace zunk
