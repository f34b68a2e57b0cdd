/*
 * Adds up requested shakes and lets a single coroutine wear them down. ShakeCamera raises the
 * totals and starts the routine if none runs; the routine turns the object each frame by an offset
 * that shrinks with the duration left. isRunning links the two, so it must be cleared when the
 * routine is cut off.
 */
#include "presentation/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace zunk {

void CameraShake::Start() {
    if (debugMode) ShakeCamera();
}

void CameraShake::ShakeCamera() {
    ShakeCamera(kDefaultAmount, kDefaultDuration);
}

void CameraShake::ShakeCamera(float amount, float duration) {
    // A NaN or infinity would stay in the running totals and spoil later shakes too.
    if (!std::isfinite(amount) || !std::isfinite(duration)) {
        engine::Log::Error("CameraShake on " + name() + ": amount and duration must be numbers; no shake");
        return;
    }
    shakeAmount += amount;
    shakeDuration += duration;
    // The new totals become the full strength: 5 for 5 joined by 2 for 1 before the start makes 7
    // for 6.
    startAmount = shakeAmount;
    startDuration = shakeDuration;
    if (!isRunning) StartCoroutine(Shake());
}

void CameraShake::OnDisable() {
    // The routine stops with the object; a shake left marked running would refuse every later one.
    if (!isRunning) return;
    isRunning = false;
    shakeAmount = shakeDuration = 0.0f;
    transform().SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

engine::Coroutine CameraShake::Shake() {
    isRunning = true;
    // The first step waits for the frame, so shakes asked for together add up before it starts.
    co_await engine::NextFrame{};
    while (shakeDuration > kDoneBelow) {
        engine::Vector3 offset = engine::Random::insideUnitSphere() * shakeAmount;
        offset.z = 0.0f;
        const float dt = engine::Time::deltaTime();
        shakePercentage = startDuration != 0.0f ? shakeDuration / startDuration : 0.0f;
        shakeAmount = startAmount * shakePercentage;
        // The duration decays in proportion to itself, so 5 takes about 6.2 s to reach 0.01, not 5
        // s. The clamp keeps a long frame from taking it below zero.
        shakeDuration += (0.0f - shakeDuration) * std::clamp(dt, 0.0f, 1.0f);
        const engine::Quaternion shaken = engine::QuaternionFromEuler(offset);
        if (smooth)
            transform().SetLocalRotation(
                glm::slerp(transform().localRotation(), shaken, std::clamp(dt * smoothAmount, 0.0f, 1.0f)));
        else
            transform().SetLocalRotation(shaken);
        co_await engine::NextFrame{};
    }
    // Rest is the identity rotation, so a local rotation set before the shake is not restored.
    transform().SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    isRunning = false;
}

ENGINE_REFLECT(CameraShake) {
    ENGINE_FIELD(debugMode);
    ENGINE_FIELD(shakeAmount);
    ENGINE_FIELD(shakeDuration);
    ENGINE_FIELD(shakePercentage);
    ENGINE_FIELD(startAmount);
    ENGINE_FIELD(startDuration);
    ENGINE_FIELD(isRunning);
    ENGINE_FIELD(smooth);
    ENGINE_FIELD(smoothAmount);
    b.Method("ShakeCamera", static_cast<void (CameraShake::*)()>(&CameraShake::ShakeCamera));
}

}  // namespace zunk
