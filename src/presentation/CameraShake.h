#pragma once
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"

namespace zunk {

// Shakes its object's local rotation (a camera's, typically) by a random offset that decays
// with the remaining duration. Shakes asked for while one runs add to it.
class CameraShake : public engine::Component {
    ENGINE_COMPONENT(CameraShake, engine::Component)
public:
    static constexpr float kDefaultAmount = 5.0f;    // degrees
    static constexpr float kDefaultDuration = 5.0f;  // decay units; see Shake
    static constexpr float kDoneBelow = 0.01f;

    bool debugMode = false;
    float shakeAmount = 0.0f;  // degrees
    float shakeDuration = 0.0f;
    float shakePercentage = 0.0f;
    float startAmount = 0.0f;
    float startDuration = 0.0f;
    bool isRunning = false;
    bool smooth = false;
    float smoothAmount = 5.0f;

    void Start() override;
    void OnDisable() override;

    void ShakeCamera();
    void ShakeCamera(float amount, float duration);

private:
    // Each frame the duration falls by the frame time's fraction of itself, so a shake fades
    // out rather than stopping at a set time.
    engine::Coroutine Shake();
};

}  // namespace zunk
