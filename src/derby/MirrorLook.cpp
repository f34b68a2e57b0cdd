/*
 * Applies one broken look in two places: the PartRenderer, which records it, and the MeshRenderer,
 * which draws it. An empty material name switches both off.
 */
#include "derby/MirrorLook.h"

#include "platform/render/MeshRenderer.h"
#include "platform/services/Log.h"

namespace zunk {

// `rend` is taken by reference so that a renderer looked up here stays with the caller. Either
// effect object may be null and is then skipped.
void ShowShattered(engine::Component& mirror, engine::Ref<PartRenderer>& rend,
                   const std::string& brokenMaterial, engine::GameObject* particles,
                   engine::GameObject* sound) {
    if (particles) particles->SetActive(true);
    // A mirror that breaks before it has started still finds its renderer.
    if (!rend) rend = mirror.GetComponent<PartRenderer>();
    // The name is recorded as given, without checking that such a material exists.
    if (PartRenderer* renderer = rend.get()) {
        if (!brokenMaterial.empty())
            renderer->sharedMaterial = brokenMaterial;
        else
            renderer->SetEnabled(false);
    }
    // What is drawn follows: the broken material, or nothing.
    if (auto* drawn = mirror.GetComponent<engine::MeshRenderer>()) {
        // Only a name the library knows replaces the drawn material; an unknown one is logged and
        // the mesh stays visible.
        if (brokenMaterial.empty())
            drawn->SetEnabled(false);
        else if (auto material = engine::MaterialLibrary::Find(brokenMaterial))
            drawn->material = std::move(material);
        else
            engine::Log::Error(mirror.GetType().name + " on " + mirror.name() + ": no material named \"" +
                               engine::QuoteForLog(brokenMaterial) + "\"; the mirror keeps its look");
    }
    if (sound) sound->SetActive(true);
}

}  // namespace zunk
