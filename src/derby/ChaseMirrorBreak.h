#pragma once
#include <string>

#include "derby/ChaseDamageManager.h"
#include "derby/PartRenderer.h"
#include "platform/core/GameObject.h"

namespace zunk {

// A mirror of an opponent's car: it takes its broken look once when its joint breaks, and leaves
// the car's health to the joint.
class ChaseMirrorBreak : public engine::Component {
    ENGINE_COMPONENT(ChaseMirrorBreak, engine::Component)
public:
    engine::Ref<PartRenderer> rend;
    bool shattered = false;
    // Kept with the mirror as the player's mirrors keep them; nothing here reads them.
    float breakForce = 5.0f;  // N
    float breakScore = 5.0f;
    engine::Ref<ChaseDamageManager> damageManager;
    engine::Ref<engine::Transform> seamKeeper;
    std::string initialMat;
    // Empty: the mirror disappears when it shatters.
    std::string brokenMaterial;
    engine::Ref<engine::GameObject> shatterParticles;
    engine::Ref<engine::GameObject> shatterSnd;

    void Start() override;
    // The mirror's own joint breaking is what shatters it.
    void OnJointBreak(float breakForce) override;

    void Shatter();
};

}  // namespace zunk
