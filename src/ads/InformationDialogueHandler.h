#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The information dialogue: a heading and a text from the server, closed by one button.
class InformationDialogueHandler : public engine::Component {
    ENGINE_COMPONENT(InformationDialogueHandler, engine::Component)
public:
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Text> Heading;

    void Start() override;

    // Restores normal speed and removes the dialogue.
    void DoneInformation();
};

}  // namespace zunk
