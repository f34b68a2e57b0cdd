#pragma once
#include "frame/ASyncSceneLoader.h"
#include "platform/core/GameObject.h"

namespace zunk {

// In the scene after start-up: a player who never chose a driver goes to the character
// selection, everyone else to the main menu. Only whether a choice was stored counts.
class CharacterSelectionCheck : public engine::Component {
    ENGINE_COMPONENT(CharacterSelectionCheck, engine::Component)
public:
    engine::Ref<ASyncSceneLoader> Loader;

    void Start() override;
};

}  // namespace zunk
