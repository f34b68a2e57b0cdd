#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// On a black-out fade: the fade's animation calls HideBlackOUT at its end, so a shown black-out
// goes away by itself.
class BlackOutController : public engine::Component {
    ENGINE_COMPONENT(BlackOutController, engine::Component)
public:
    void HideBlackOUT();
};

}  // namespace zunk
