#pragma once
#include "platform/core/Component.h"

namespace engine {

// Where the scene is heard from (distances of 3D sources are measured to the enabled listener),
// and the global volume every source is heard at.
class AudioListener final : public Component {
    ENGINE_COMPONENT(AudioListener, Component)
public:
    // 0..1, for every source; clamped however it is set.
    static float volume();
    static void SetVolume(float v);
    // The enabled listener, if any.
    static AudioListener* Current();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
