/*
 * Shatter changes the mirror's look through ShowShattered and then reports breakScore to the
 * DamageManager. Start looks up the manager and the renderer and notes the intact material's name,
 * but Shatter also works before Start has run, because either reference is looked up again when it
 * is null.
 */
#include "derby/MirrorBreak.h"

#include "derby/MirrorLook.h"
#include "platform/services/Log.h"

namespace zunk {

void MirrorBreak::Start() {
    damageManager = DamageManager::FindInScene();
    rend = GetComponent<PartRenderer>();
    if (PartRenderer* renderer = rend.get())
        initialMat = renderer->sharedMaterial;
    else
        engine::Log::Error("MirrorBreak on " + name() + " has no PartRenderer; its look cannot change");
}

void MirrorBreak::Shatter() {
    if (shattered) return;
    // Set before any effect or score, so a repeated call returns above and the mirror counts once.
    shattered = true;
    ShowShattered(*this, rend, brokenMaterial, shatterParticles.get(), shatterSnd.get());

    if (!damageManager) damageManager = DamageManager::FindInScene();
    if (DamageManager* manager = damageManager.get()) {
        // This comes on top of the joint's own score: with the defaults, a mirror broken through
        // JointsManager adds 5 here and 2.5 there.
        manager->increaseDamageScore(breakScore);
        engine::Log::Info("Increasing Shatter Score Here");
    } else {
        engine::Log::Error("MirrorBreak on " + name() + ": no object tagged \"" + DamageManager::kTag +
                           "\" carries a DamageManager; damage of " + engine::FormatFloat(breakScore) +
                           " not counted");
    }
}

ENGINE_REFLECT(MirrorBreak) {
    ENGINE_FIELD(rend);
    ENGINE_FIELD(shattered);
    ENGINE_FIELD(breakForce);
    ENGINE_FIELD(breakScore);
    ENGINE_FIELD(damageManager);
    ENGINE_FIELD(seamKeeper);
    ENGINE_FIELD(initialMat);
    ENGINE_FIELD(brokenMaterial);
    ENGINE_FIELD(shatterParticles);
    ENGINE_FIELD(shatterSnd);
    ENGINE_METHOD(Shatter);
}

}  // namespace zunk
