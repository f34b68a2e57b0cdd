#pragma once
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

// A push button. A press that the button cannot take (not interactable, disabled, inactive, or
// inside a non-interactable canvas group) is logged and calls nothing.
class Button : public Selectable {
    ENGINE_COMPONENT(Button, Selectable)
public:
    Event<> onClick;

    // Invokes onClick; false (and a warning naming the reason) when the button can't be used.
    bool Press() override;
};

}  // namespace engine
