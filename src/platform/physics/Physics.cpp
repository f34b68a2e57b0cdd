/*
 * Holds the global physics settings and answers ray queries by passing them to the Bullet world.
 * The three query functions share one path: CastRay checks the input, resolves the trigger setting
 * and runs the world's ray test, and ToHit turns raw results into engine types. Unusable input is
 * logged and gives the same empty result as a miss. Gravity is only stored here; the world picks a
 * change up at its next fixed step.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Log.h"

namespace engine {

Vector3 Physics::gravity{0.0f, -9.81f, 0.0f};
bool Physics::queriesHitTriggers = true;

ENGINE_REFLECT(Physics) {
    ENGINE_FIELD(gravity);
    ENGINE_FIELD(queriesHitTriggers);
    ENGINE_RESET(&Physics::ResetClassState);
}

// These values must match the initialisers above, or a reset would leave other settings than a
// process start.
void Physics::ResetClassState() {
    gravity = Vector3(0.0f, -9.81f, 0.0f);
    queriesHitTriggers = true;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

namespace {

std::vector<physics::PhysicsWorld::RayHit> CastRay(const Vector3& origin, const Vector3& direction,
                                                   float maxDistance, QueryTriggerInteraction triggers,
                                                   bool all) {
    // An infinite maxDistance is let through, since it is the default; only NaN is refused for the
    // distance.
    if (!physics::IsFinite(origin) || !physics::IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error("Physics.Raycast from " + ToString(origin) + " along " + ToString(direction) + " for " +
                   FormatFloat(maxDistance) + ": the ray is not finite");
        return {};
    }
    const float length = glm::length(direction);
    if (length < 1e-12f) {
        Log::Warning("Physics.Raycast from " + ToString(origin) + ": the direction is zero");
        return {};
    }
    const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                                 ? Physics::queriesHitTriggers
                                 : triggers == QueryTriggerInteraction::Collide;
    // The direction is divided by its length, so maxDistance stays in metres: direction (0, 0, 5)
    // with maxDistance 10 reaches 10 m, not 50.
    return physics::PhysicsWorld::Get().RayTest(
        physics::ToBullet(origin), physics::ToBullet(direction / length), maxDistance, hitTriggers, all);
}

RaycastHit ToHit(const physics::PhysicsWorld::RayHit& raw) {
    RaycastHit hit;
    hit.collider = Ref<Collider>(raw.collider);
    hit.rigidbody = Ref<Rigidbody>(raw.collider->attachedRigidbody());
    hit.point = physics::FromBullet(raw.point);
    hit.normal = physics::FromBullet(raw.normal);
    hit.distance = raw.distance;
    return hit;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      QueryTriggerInteraction triggers) {
    return !CastRay(origin, direction, maxDistance, triggers, false).empty();
}

// On a miss or unusable input `hit` is left as the caller passed it.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      QueryTriggerInteraction triggers) {
    auto hits = CastRay(origin, direction, maxDistance, triggers, false);
    if (hits.empty()) return false;
    hit = ToHit(hits.front());
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    for (const auto& raw : CastRay(origin, direction, maxDistance, triggers, true))
        hits.push_back(ToHit(raw));
    return hits;
}

}  // namespace engine
