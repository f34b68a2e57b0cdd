#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// The simple opening: an intro camera and its panel for a few seconds, then the level's own
// camera and in-play interface.
class StartingAnim : public engine::Component {
    ENGINE_COMPONENT(StartingAnim, engine::Component)
public:
    static constexpr float kAnimSeconds = 5.0f;  // of scaled time

    engine::Ref<engine::GameObject> AnimCam;
    engine::Ref<engine::GameObject> StartingPanel;
    engine::Ref<engine::GameObject> MainCam;
    engine::Ref<engine::GameObject> GPUI;

    void Start() override;

    void StartAnim();
    // Delayed-call target.
    void EndAnim();

private:
    void ShowIntro(bool intro);
};

}  // namespace zunk
