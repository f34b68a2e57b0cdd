#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace zunk {

// A menu scene's back key: straight to a fixed scene, without the loading screen. The menu shows
// the banner while it is up.
class BackHandler : public engine::Component {
    ENGINE_COMPONENT(BackHandler, engine::Component)
public:
    std::string BackSceneName = "MainMenu";

    void Start() override;
    void Update() override;

    // On a back-key press in this frame, loads `scene` at the start of the next one.
    static void JumpOnBackKey(const std::string& scene);
};

}  // namespace zunk
