#pragma once
#include <string>

#include "derby/DamageManager.h"
#include "derby/PartRenderer.h"
#include "platform/core/GameObject.h"

namespace zunk {

// A mirror that shatters once: it takes its broken look (or disappears), plays its effect and
// sound, and adds its damage to the panel.
class MirrorBreak : public engine::Component {
    ENGINE_COMPONENT(MirrorBreak, engine::Component)
public:
    engine::Ref<PartRenderer> rend;
    bool shattered = false;
    // Kept with the mirror for tuning its joint; nothing here reads it.
    float breakForce = 5.0f;  // N
    float breakScore = 5.0f;
    engine::Ref<DamageManager> damageManager;
    engine::Ref<engine::Transform> seamKeeper;
    // Material names; an empty brokenMaterial means the mirror disappears when it shatters.
    std::string initialMat;
    std::string brokenMaterial;
    // Effects are plain objects for now: switching one on is playing it.
    engine::Ref<engine::GameObject> shatterParticles;
    engine::Ref<engine::GameObject> shatterSnd;

    void Start() override;

    void Shatter();
};

}  // namespace zunk
