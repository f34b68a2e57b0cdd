#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The update dialogue: shows the server's update message and offers the store page.
class UpdateDialogueHandler : public engine::Component {
    ENGINE_COMPONENT(UpdateDialogueHandler, engine::Component)
public:
    engine::Ref<engine::Text> UpdateText;

    void Start() override;

    // Opens the store page for this package, then closes.
    void UpdateButtonPress();
    void NotNowButtonPressed();
    // Restores normal speed and removes the dialogue.
    void Done();
};

}  // namespace zunk
