/*
 * Passes a press on to onClick once CheckInteractable has agreed to it.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REFLECT(Button) {
    ENGINE_METHOD(Press);
}

bool Button::Press() {
    if (!CheckInteractable("be pressed")) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine
