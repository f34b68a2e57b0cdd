/*
 * Gives a mirror its broken look once, when its joint breaks or Shatter is called directly. Start
 * looks up the renderer, and Shatter passes it with the material and effects to ShowShattered.
 */
#include "derby/ChaseMirrorBreak.h"

#include "derby/MirrorLook.h"
#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(ChaseMirrorBreak) {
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

void ChaseMirrorBreak::Start() {
    rend = GetComponent<PartRenderer>();
    // Taken at start, before shattering can change the look.
    if (PartRenderer* renderer = rend.get()) initialMat = renderer->sharedMaterial;
}

void ChaseMirrorBreak::OnJointBreak(float) {
    Shatter();
}

void ChaseMirrorBreak::Shatter() {
    if (shattered) return;
    // Set before the effects, so a repeated call does not play them again.
    shattered = true;
    ShowShattered(*this, rend, brokenMaterial, shatterParticles.get(), shatterSnd.get());
    engine::Log::Info("Increasing Shatter Score Here");
}

}  // namespace zunk
