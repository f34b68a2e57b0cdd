#pragma once
#include "presentation/BlackOutController.h"

namespace zunk {

// The black-out component under the name other screens' animations call: HideBO.
class BlackOutHandler : public BlackOutController {
    ENGINE_COMPONENT(BlackOutHandler, BlackOutController)
public:
    void HideBO() { HideBlackOUT(); }
};

}  // namespace zunk
