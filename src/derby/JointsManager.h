#pragma once
#include "derby/DamageManager.h"
#include "derby/MirrorBreak.h"
#include "platform/core/GameObject.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/ui/Image.h"

namespace zunk {

// On a breakable part of a vehicle: scores the part's own hinge and fixed joint on the damage
// panel once each, after the physics has broken them.
class JointsManager : public engine::Component {
    ENGINE_COMPONENT(JointsManager, engine::Component)
public:
    float fixedJointScore = 2.5f;
    float hingeJointScore = 5.0f;
    // True while the part has that joint and it has not been scored yet.
    bool hasHingeJoint = false;
    bool hasFixedJoint = false;
    engine::Ref<engine::HingeJoint> hingeJoint;
    engine::Ref<engine::FixedJoint> fixedJoint;
    engine::Ref<engine::Image> PartImage;
    engine::Ref<DamageManager> damageManager;
    // The mirror this part's fixed joint holds, if any.
    engine::Ref<MirrorBreak> mirrorBreak;

    void Start() override;
    void FixedUpdate() override;

private:
    void AddDamage(float score);
};

}  // namespace zunk
