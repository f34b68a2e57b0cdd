#include "derby/JointsManager.h"

#include "platform/services/Log.h"

namespace zunk {

void JointsManager::Start() {
    damageManager = DamageManager::FindInScene();
    hingeJoint = GetComponent<engine::HingeJoint>();
    hasHingeJoint = static_cast<bool>(hingeJoint);
    fixedJoint = GetComponent<engine::FixedJoint>();
    hasFixedJoint = static_cast<bool>(fixedJoint);
}

// A joint the physics broke has been destroyed, so its reference reads as null. One joint is
// scored per step: when both break together the fixed one follows in the next step.
void JointsManager::FixedUpdate() {
    if (hasHingeJoint && !hingeJoint) {
        hasHingeJoint = false;
        AddDamage(hingeJointScore);
        if (engine::Image* image = PartImage.get()) image->color = engine::Color::red();
        return;
    }
    if (hasFixedJoint && !fixedJoint) {
        if (MirrorBreak* mirror = mirrorBreak.get()) mirror->Shatter();
        if (engine::Image* image = PartImage.get()) image->color = engine::Color::green();
        hasFixedJoint = false;
        AddDamage(fixedJointScore);
    }
}

void JointsManager::AddDamage(float score) {
    if (!damageManager) damageManager = DamageManager::FindInScene();
    if (DamageManager* manager = damageManager.get()) {
        manager->increaseDamageScore(score);
        return;
    }
    engine::Log::Error("JointsManager on " + name() + ": no object tagged \"" + DamageManager::kTag +
                       "\" carries a DamageManager; damage of " + engine::FormatFloat(score) +
                       " not counted");
}

ENGINE_REFLECT(JointsManager) {
    ENGINE_FIELD(fixedJointScore);
    ENGINE_FIELD(hingeJointScore);
    ENGINE_FIELD(hasHingeJoint);
    ENGINE_FIELD(hasFixedJoint);
    ENGINE_FIELD(hingeJoint);
    ENGINE_FIELD(fixedJoint);
    ENGINE_FIELD(PartImage);
    ENGINE_FIELD(damageManager);
    ENGINE_FIELD(mirrorBreak);
}

}  // namespace zunk
