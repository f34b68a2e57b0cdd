/*
 * Fills in the privacy text at start; both buttons end in Done, one of them after opening the
 * policy page.
 */
#include "ads/PrivacyPolicyHandler.h"

#include "ads/AdInitializer.h"
#include "platform/core/Time.h"

namespace zunk {

void PrivacyPolicyHandler::Start() {
    if (Text) Text->text = AdInitializer::PrivacyDialogueText;
}

void PrivacyPolicyHandler::PrivacyButtonPress() {
    AdInitializer::PrivacyPolicyButtonPress();
    Done();
}

void PrivacyPolicyHandler::Done() {
    // Time scale is global, so it is reset before the dialogue goes.
    engine::Time::SetTimeScale(1.0f);
    engine::Destroy(&gameObject());
}

ENGINE_REFLECT(PrivacyPolicyHandler) {
    ENGINE_FIELD(Text);
    ENGINE_METHOD(PrivacyButtonPress);
    ENGINE_METHOD(Done);
}

}  // namespace zunk
