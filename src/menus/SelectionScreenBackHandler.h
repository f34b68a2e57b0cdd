#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace zunk {

// A selection screen's back key: straight to the main menu, without the loading screen. The
// screen shows the banner and reports its entry to the ads.
class SelectionScreenBackHandler : public engine::Component {
    ENGINE_COMPONENT(SelectionScreenBackHandler, engine::Component)
public:
    std::string MainMenuSceneName = "MainMenu";

    void Start() override;
    void Update() override;
};

}  // namespace zunk
