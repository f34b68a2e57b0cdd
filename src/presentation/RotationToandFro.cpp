/*
 * Starts one tween and needs no work per frame: pingPong swings it back and forth, and
 * easeInOutCubic slows it at both ends.
 */
#include "presentation/RotationToandFro.h"

#include "platform/tween/Tween.h"

namespace zunk {

void RotationToandFro::Start() {
    hash.Set("rotation", Rotation)
        .Set("time", AnimationTime)
        .Set("islocal", true)
        .Set("easeType", engine::EaseType::easeInOutCubic)
        .Set("looptype", engine::LoopType::pingPong);
    engine::Tween::RotateTo(gameObject(), hash);
}

ENGINE_REFLECT(RotationToandFro) {
    ENGINE_FIELD(Rotation);
    ENGINE_FIELD(AnimationTime);
}

}  // namespace zunk
