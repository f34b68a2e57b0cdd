#include "derby/MirrorBreak.h"

#include "platform/render/MeshRenderer.h"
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
    shattered = true;
    if (engine::GameObject* particles = shatterParticles.get()) particles->SetActive(true);
    // A mirror that breaks before it has started still finds its renderer.
    if (!rend) rend = GetComponent<PartRenderer>();
    if (PartRenderer* renderer = rend.get()) {
        if (!brokenMaterial.empty())
            renderer->sharedMaterial = brokenMaterial;
        else
            renderer->SetEnabled(false);
    }
    // What is drawn follows: the broken material, or nothing.
    if (auto* drawn = GetComponent<engine::MeshRenderer>()) {
        if (brokenMaterial.empty())
            drawn->SetEnabled(false);
        else if (auto material = engine::MaterialLibrary::Find(brokenMaterial))
            drawn->material = std::move(material);
        else
            engine::Log::Error("MirrorBreak on " + name() + ": no material named \"" +
                               engine::QuoteForLog(brokenMaterial) + "\"; the mirror keeps its look");
    }
    if (engine::GameObject* sound = shatterSnd.get()) sound->SetActive(true);

    if (!damageManager) damageManager = DamageManager::FindInScene();
    if (DamageManager* manager = damageManager.get()) {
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
