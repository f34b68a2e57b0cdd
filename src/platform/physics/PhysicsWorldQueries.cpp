// Queries: rays through the world, for Physics.Raycast and the engine's own packages.
#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldInternal.h"

namespace engine::physics {

namespace {

// Gathers the hits Bullet reports during one rayTest call. With all_ set every hit is kept;
// otherwise hits holds at most one entry, the nearest so far.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const PhysicsWorld& world, bool hitTriggers, bool all)
        : world_(world), hitTriggers_(hitTriggers), all_(all) {
        // Bullet's base needsCollision matches group against mask in both directions, so both
        // sides are opened here and the trigger choice is left to the override below.
        m_collisionFilterGroup = kAllGroups;
        m_collisionFilterMask = kAllGroups;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return hitTriggers_ || !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index as the triangle index.
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = world_.ColliderOf(result.m_collisionObject, child);
        // Returning the fraction unchanged means an object without a collider neither counts as a
        // hit nor shortens the ray for what lies behind it.
        if (!collider) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_collisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        if (normal.length2() > 0) normal.normalize();
        Hit hit{result.m_collisionObject, collider, result.m_hitFraction, normal};
        m_collisionObject = result.m_collisionObject;
        if (all_) {
            hits.push_back(hit);
            // The fraction is deliberately not lowered: Bullet drops whatever lies beyond it, so
            // lowering it would lose the farther hits.
            return m_closestHitFraction;
        }
        if (hits.empty()) {
            hits.push_back(hit);
        } else if (hit.fraction < hits.front().fraction) {
            hits.front() = hit;
        }
        // Narrows the rest of the search to what is nearer. After hits at 0.6 and then 0.3 the
        // entry is the one at 0.3, and Bullet can skip shapes beyond that.
        m_closestHitFraction = hits.front().fraction;
        return m_closestHitFraction;
    }

    struct Hit {
        const btCollisionObject* object;
        Collider* collider;
        btScalar fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;

private:
    const PhysicsWorld& world_;
    bool hitTriggers_;
    bool all_;
};

}  // namespace

std::vector<PhysicsWorld::RayHit> PhysicsWorld::RayTest(const btVector3& origin, const btVector3& direction,
                                                        float maxDistance, bool hitTriggers, bool all) {
    Flush();
    // Written as a negated comparison so that a NaN distance is turned away along with zero and
    // negative ones.
    if (empty() || !(maxDistance > 0.0f)) return {};
    // The ray ends where it leaves the world's bounds: an endless ray would lose all precision.
    btVector3 low, high;
    broadphase_->getBroadphaseAabb(low, high);
    // The ray leaves the bounds at the smallest of the per-axis far crossings. With bounds of -10
    // to 10, an origin at zero and direction (1, 0, 0), x gives -10 and 10, so exit is 10; y and z
    // are skipped as parallel.
    btScalar exit = SIMD_INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            // A ray parallel to this pair of planes and outside them can never enter the bounds.
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return {};
            continue;
        }
        btScalar t1 = (low[axis] - origin[axis]) / direction[axis];
        btScalar t2 = (high[axis] - origin[axis]) / direction[axis];
        exit = std::min(exit, std::max(t1, t2));
    }
    // A negative exit puts the whole of the bounds behind the origin on some axis.
    if (exit < 0) return {};
    // The extra unit keeps surfaces lying right on the bounds within reach. An exit of 10 gives a
    // reach of 11, even for an infinite maxDistance.
    const float reach = std::min(maxDistance, static_cast<float>(exit) + 1.0f);
    const btVector3 end = origin + direction * reach;
    RayCollector collector(*this, hitTriggers, all);
    world_->rayTest(origin, end, collector);

    std::vector<RayHit> hits;
    hits.reserve(collector.hits.size());
    for (const auto& h : collector.hits) {
        // Bullet's fraction is relative to the shortened ray, so it is scaled by reach and not by
        // maxDistance: 0.5 of a reach of 11 is 5.5.
        float distance = h.fraction * reach;
        if (distance > maxDistance) continue;
        hits.push_back(RayHit{h.object, h.collider, origin + direction * distance, h.normal, distance});
    }
    // Bullet reports hits in no order of distance; the stable sort leaves equally distant ones in
    // the order they were reported.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    if (!all && hits.size() > 1) hits.resize(1);
    return hits;
}

}  // namespace engine::physics
