#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace zunk {

// The first scene: shows the start screen for AnimationTime, then loads SceneToLoad directly.
class ZUNKStartLoading : public engine::Component {
    ENGINE_COMPONENT(ZUNKStartLoading, engine::Component)
public:
    std::string SceneToLoad = "MainMenu";
    float AnimationTime = 1.0f;  // s of scaled time

    void Start() override;
    void StartLoading();
};

}  // namespace zunk
