#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The privacy dialogue: the server's privacy text and a button that opens the policy page.
class PrivacyPolicyHandler : public engine::Component {
    ENGINE_COMPONENT(PrivacyPolicyHandler, engine::Component)
public:
    engine::Ref<engine::Text> Text;

    void Start() override;

    // Opens the privacy policy page, then closes.
    void PrivacyButtonPress();
    // Restores normal speed and removes the dialogue.
    void Done();
};

}  // namespace zunk
