/*
 * Works out a frame as plain data. The quality is clamped first, then the camera and viewport are
 * chosen, and sky, light, reflection and fog are filled in. Renderers are then culled against the
 * camera's view and, with shadows on, the light's, sorted into caster, opaque and translucent
 * lists, and merged into instanced batches. The batches index ranges of one shared instance array,
 * which ends with the sky's matrix. Later steps read what earlier ones stored in the plan, so
 * their order matters.
 */
#include "platform/render/FramePlan.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderSettings.h"

namespace engine {
namespace {

// The shadow map covers a square this wide around the point the camera looks at.
constexpr float kShadowCoverageM = 120.0f;
// The light's viewpoint sits half of this back from the focus, so casters up to 200 m before or
// behind it are covered.
constexpr float kShadowDepthM = 400.0f;

// A renderer kept for this frame. The mesh and material pointers are borrowed from it, so an Item
// must not outlive the planning call.
struct Item {
    const Mesh* mesh;
    const Material* material;
    Matrix4 matrix;
    float distanceSq;  // from the eye to the bounds' centre, m²
    bool castShadows;
    bool visible;
    Bounds bounds;
};

// Appends batches for runs of equal mesh × material in `items` (already in drawing order).
void AppendBatches(const std::vector<const Item*>& items, bool withMaterial, FramePlan& plan,
                   std::vector<DrawBatch>& out) {
    for (const Item* item : items) {
        const Material* material = withMaterial ? item->material : nullptr;
        // Only neighbours merge, so the caller's sort decides how many batches come out: A A B A
        // gives three. A batch's first index counts from the start of the shared array, not of its
        // own list.
        if (out.empty() || out.back().mesh != item->mesh || out.back().material != material)
            out.push_back({item->mesh, material, static_cast<std::uint32_t>(plan.instances.size()), 0});
        plan.instances.push_back(item->matrix);
        ++out.back().count;
    }
}

Quaternion LookAlong(const Vector3& direction) {
    // An up vector parallel to the direction has no sideways axis, so within about 8 degrees of
    // vertical z takes its place.
    const Vector3 up = std::abs(direction.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
    return glm::quatLookAtLH(direction, up);
}

Color Scaled(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

void PlanLight(const Runtime& runtime, const RenderQuality& quality, FramePlan& plan) {
    const Light* light = Light::Shining(runtime);
    // Without a light the plan keeps its defaults: black light, mid-grey ambient and no shadows.
    if (!light) return;
    plan.lightDirection = light->Direction();
    plan.lightColor = Scaled(light->color, std::max(light->intensity, 0.0f));
    plan.ambientColor = light->ambientColor;
    plan.shadows = quality.shadows && light->shadows;
    if (!plan.shadows) return;
    plan.shadowMapSize = quality.shadowMapSize;
    const float half = kShadowCoverageM * 0.5f;
    // The focus lies 60 * 0.8 = 48 m ahead of the eye, so most of the covered square falls in
    // front of the camera, where shadows are seen.
    const Vector3 focus = plan.eyePosition + plan.camera->transform().forward() * (half * 0.8f);
    const Matrix4 view =
        ViewMatrix(focus - plan.lightDirection * (kShadowDepthM * 0.5f), LookAlong(plan.lightDirection));
    const Matrix4 projection = glm::ortho(-half, half, -half, half, 0.0f, kShadowDepthM);
    plan.lightViewProjection = projection * view;
}

void PlanReflection(const Runtime& runtime, FramePlan& plan) {
    runtime.ForEachObject([&plan](GameObject& go) {
        // A strength above zero doubles as the mark that a probe was found. One with zero
        // intensity leaves it at zero, so the walk goes on to later objects.
        if (!go.activeInHierarchy() || plan.reflectionStrength > 0.0f) return;
        for (ReflectionProbe* probe : go.GetComponents<ReflectionProbe>()) {
            if (!probe->isActiveAndEnabled()) continue;
            // The capture mixes sky and ambient colour, so the plan's sky, clear colour and
            // ambient must be set before this runs.
            if (probe->capturePending()) {
                // What the probe sees: the sky above, the ambient light of the ground below.
                const Color sky = plan.sky ? plan.sky->color : plan.clearColor;
                probe->StoreCapture({(sky.r + plan.ambientColor.r) * 0.5f,
                                     (sky.g + plan.ambientColor.g) * 0.5f,
                                     (sky.b + plan.ambientColor.b) * 0.5f, 1.0f});
            }
            plan.reflectionColor = probe->capturedColor();
            // Strength tops out at a quarter: an intensity of 1 or of 3 gives 0.25, and 0.5 gives
            // 0.125.
            plan.reflectionStrength = std::clamp(probe->intensity, 0.0f, 1.0f) * 0.25f;
            return;
        }
    });
}

}  // namespace

RenderQuality ClampQuality(const RenderQuality& q) {
    RenderQuality out = q;
    out.shadowMapSize = std::clamp(q.shadowMapSize, 256, 4096);
    // Clamping would let a NaN through, so anything not finite falls back to full scale.
    out.resolutionScale =
        std::isfinite(q.resolutionScale) ? std::clamp(q.resolutionScale, 0.25f, 2.0f) : 1.0f;
    // Rounds down to a supported sample count: 6 becomes 4, and 1 becomes 0.
    out.antiAliasing = q.antiAliasing >= 8 ? 8 : q.antiAliasing >= 4 ? 4 : q.antiAliasing >= 2 ? 2 : 0;
    return out;
}

namespace {

// The scene's fog as the shader takes it: a range that does not run forwards, or is not a
// number, draws without fog rather than dividing by nothing.
void PlanFog(FramePlan& plan) {
    const float start = RenderSettings::fogStartDistance;
    const float end = RenderSettings::fogEndDistance;
    if (!RenderSettings::fog || !std::isfinite(start) || !std::isfinite(end) || end <= start) return;
    plan.fog = true;
    plan.fogColor = RenderSettings::fogColor;
    plan.fogStartM = std::max(start, 0.0f);
    // A range wholly behind the eye passes the test above: -10 to -5 becomes 0 to 0.01, which
    // still keeps the end past the start.
    plan.fogEndM = std::max(end, plan.fogStartM + 0.01f);
}

}  // namespace

int FramePlan::DrawCalls() const {
    return static_cast<int>(shadowBatches.size() + opaque.size() + translucent.size()) + (sky ? 1 : 0);
}

FramePlan PlanFrame(const Runtime& runtime, int drawableWidth, int drawableHeight,
                    const RenderQuality& asked) {
    const RenderQuality quality = ClampQuality(asked);
    FramePlan plan;
    // The outer limit matters for tiny drawables: 1 pixel at a scale of 0.25 rounds to 0 and is
    // raised back to 1.
    plan.width =
        std::max(1, static_cast<int>(std::lround(std::max(drawableWidth, 1) * quality.resolutionScale)));
    plan.height =
        std::max(1, static_cast<int>(std::lround(std::max(drawableHeight, 1) * quality.resolutionScale)));
    const Camera* camera = Camera::Drawing(runtime);
    plan.camera = camera;
    if (!camera) return plan;
    plan.clearColor = camera->backgroundColor;
    const Vector2 rectPos = glm::clamp(camera->rectPosition, Vector2(0.0f), Vector2(1.0f));
    // With the start as lower limit, a negative size gives an empty rectangle instead of one that
    // runs backwards.
    const Vector2 rectEnd = glm::clamp(camera->rectPosition + camera->rectSize, rectPos, Vector2(1.0f));
    plan.viewportX = static_cast<int>(std::lround(rectPos.x * plan.width));
    plan.viewportY = static_cast<int>(std::lround(rectPos.y * plan.height));
    // Both edges are rounded and then subtracted. For the right half of 101 pixels that is 101 -
    // 51 = 50; rounding the width by itself would give 51 and overrun the image by one.
    plan.viewportWidth = std::max(1, static_cast<int>(std::lround(rectEnd.x * plan.width)) - plan.viewportX);
    plan.viewportHeight =
        std::max(1, static_cast<int>(std::lround(rectEnd.y * plan.height)) - plan.viewportY);
    plan.eyePosition = camera->transform().position();
    plan.view = camera->View();
    plan.projection =
        camera->Projection(static_cast<float>(plan.viewportWidth) / static_cast<float>(plan.viewportHeight));

    if (camera->drawSky && RenderSettings::skybox) {
        plan.sky = RenderSettings::skybox.get();
        // A sphere around the eye, inside the far plane, turned by the sky's rotation.
        const float radius = std::max(camera->farClipPlane, 1.0f) * 0.5f;
        // Scale applies first, then the turn, then the move to the eye, so the sky turns about the
        // viewer and never comes closer.
        plan.skyMatrix =
            glm::translate(Matrix4(1.0f), plan.eyePosition) *
            glm::rotate(Matrix4(1.0f), glm::radians(plan.sky->GetFloat("_Rotation")), Vector3(0, 1, 0)) *
            glm::scale(Matrix4(1.0f), Vector3(radius * 2.0f));
    }
    PlanLight(runtime, quality, plan);
    PlanReflection(runtime, plan);
    PlanFog(plan);

    // Both volumes are in world space, like the item bounds. With shadows off the light's matrix
    // is still the identity, and its result is not used.
    const Frustum view(plan.projection * plan.view);
    const Frustum lightView(plan.lightViewProjection);
    std::vector<Item> items;
    runtime.ForEachObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        for (const auto& component : go.components()) {
            if (&component->GetType() != &MeshRenderer::StaticType()) continue;
            const auto& renderer = static_cast<const MeshRenderer&>(*component);
            if (!renderer.isActiveAndEnabled() || !renderer.mesh || !renderer.material) continue;
            Item item{renderer.mesh.get(),
                      renderer.material.get(),
                      renderer.MeshToWorld(),
                      0.0f,
                      renderer.castShadows,
                      false,
                      {}};
            item.bounds = TransformBounds(item.mesh->bounds(), item.matrix);
            item.visible = view.Intersects(item.bounds);
            const Vector3 toCentre = item.bounds.center() - plan.eyePosition;
            item.distanceSq = glm::dot(toCentre, toCentre);
            if (!item.visible) ++plan.culled;
            // A caster outside the camera's view can still throw a shadow into it, so it is kept,
            // though it also counts as culled.
            const bool shadowed = plan.shadows && item.castShadows && !item.material->translucent() &&
                                  lightView.Intersects(item.bounds);
            if (item.visible || shadowed) items.push_back(item);
        }
    });

    // These lists point into items, so they are filled only once it has stopped growing; a later
    // push_back could move the elements.
    std::vector<const Item*> casters, opaque, translucent;
    for (const Item& item : items) {
        if (plan.shadows && item.castShadows && !item.material->translucent()) casters.push_back(&item);
        if (!item.visible) continue;
        (item.material->translucent() ? translucent : opaque).push_back(&item);
    }
    // Shadow batches ignore the material, so a red and a blue crate sharing a mesh become one
    // draw.
    std::stable_sort(casters.begin(), casters.end(),
                     [](const Item* a, const Item* b) { return a->mesh->id() < b->mesh->id(); });
    std::stable_sort(opaque.begin(), opaque.end(), [](const Item* a, const Item* b) {
        return std::tuple(a->material->id(), a->mesh->id()) < std::tuple(b->material->id(), b->mesh->id());
    });
    // Blending needs the farthest first, so equal pairs merge here only when they happen to be
    // neighbours in depth order.
    std::stable_sort(translucent.begin(), translucent.end(),
                     [](const Item* a, const Item* b) { return a->distanceSq > b->distanceSq; });
    AppendBatches(casters, false, plan, plan.shadowBatches);
    AppendBatches(opaque, true, plan, plan.opaque);
    AppendBatches(translucent, true, plan, plan.translucent);
    if (plan.sky) {
        // The index is taken before the push, so it names the slot the sky's matrix is about to
        // fill.
        plan.skyInstance = static_cast<std::uint32_t>(plan.instances.size());
        plan.instances.push_back(plan.skyMatrix);
    }
    return plan;
}

}  // namespace engine
