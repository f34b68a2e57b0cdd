// Exact wheel rays against boxes and spheres, Bullet's ray test for other shapes.
#include "platform/physics/WheelRaycaster.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine::physics {

namespace {

// Exact hits on boxes and spheres, in the shape's own frame (direction of unit length). A ray
// that starts inside a shape does not hit it, as with Bullet's ray tests.
bool RayBox(const btVector3& origin, const btVector3& direction, const btVector3& half, btScalar& distance,
            btVector3& normal) {
    // Clips the ray against the three pairs of faces, keeping the latest entry and the earliest
    // exit. From (0, 3, 0) along (0, -1, 0) with half extents of 1, y is entered at 2 and left at
    // 4, so the distance is 2 and the normal (0, 1, 0).
    btScalar nearest = -BT_LARGE_FLOAT;
    btScalar farthest = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(direction[i]) < btScalar(1e-12)) {
            if (origin[i] < -half[i] || origin[i] > half[i]) return false;
            continue;
        }
        btScalar enter = (-half[i] - origin[i]) / direction[i];
        btScalar leave = (half[i] - origin[i]) / direction[i];
        // A ray travelling in the positive direction enters through the low face, whose normal is
        // -1; the swap marks the opposite case.
        btScalar face = -1;
        if (enter > leave) {
            std::swap(enter, leave);
            face = 1;
        }
        if (enter > nearest) {
            nearest = enter;
            axis = i;
            side = face;
        }
        farthest = std::min(farthest, leave);
        // The ray has left one pair of faces before entering another, so it passes beside the box.
        if (nearest > farthest) return false;
    }
    // A negative entry means the ray starts inside the box or the box lies behind it.
    if (axis < 0 || nearest < 0) return false;
    distance = nearest;
    normal.setZero();
    normal[axis] = side;
    return true;
}

// Solves the quadratic for a unit direction and takes the nearer root; a negative c means the
// start is inside. From (0, 3, 0) along (0, -1, 0) with radius 1: b is -3, c is 8, disc is 1 and
// the distance is 2.
bool RaySphere(const btVector3& origin, const btVector3& direction, btScalar radius, btScalar& distance,
               btVector3& normal) {
    const btScalar b = origin.dot(direction);
    const btScalar c = origin.length2() - radius * radius;
    if (c < 0) return false;
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    const btScalar t = -b - std::sqrt(disc);
    if (t < 0) return false;
    distance = t;
    normal = (origin + direction * t) / radius;
    return true;
}

// Takes every object the broadphase reports, without filtering; castRay sorts them out. The list
// belongs to the caller and must outlive this object.
struct Collect final : btBroadphaseAabbCallback {
    explicit Collect(std::vector<const btCollisionObject*>& out) : out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& out_;
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    if (!world || !physics) return nullptr;
    btVector3 direction = to - from;
    const btScalar length = direction.length();
    // Guards the division below and also rejects a NaN length.
    if (!(length > 0)) return nullptr;
    direction /= length;

    // The box around the ray needs its corners sorted per axis, because a ray pointing down has
    // its end below its start. It is wider than the ray, so candidates may still be missed by the
    // exact tests.
    btVector3 low = from;
    low.setMin(to);
    btVector3 high = from;
    high.setMax(to);
    candidates_.clear();
    Collect collect(candidates_);
    world->getBroadphase()->aabbTest(low, high, collect);

    // best_ outlives the call, so without this reset a wheel in the air could report the hit of an
    // earlier ray.
    best_ = Hit{};
    for (const btCollisionObject* object : candidates_) {
        if (object == self || (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            continue;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                // Ownership is asked per child, as each part of a compound can belong to a
                // different collider; -1 below stands for a shape that is not a compound.
                if (Own(object, i)) continue;
                Test(object, compound->getChildShape(i), pose * compound->getChildTransform(i), from, to,
                     direction, length);
            }
        } else if (!Own(object, -1)) {
            Test(object, shape, pose, from, to, direction, length);
        }
    }
    if (!best_.object) return nullptr;
    result.m_hitPointInWorld = from + direction * best_.distance;
    result.m_hitNormalInWorld = best_.normal;
    // For a hit 0.3 m along a 0.5 m ray the fraction is 0.6.
    result.m_distFraction = best_.distance / length;
    return const_cast<btCollisionObject*>(best_.object);
}

bool WheelRaycaster::Own(const btCollisionObject* object, int child) const {
    const Collider* collider = physics->ColliderOf(object, child);
    // A shape with no known collider, or a caster with no root, counts as foreign and is still
    // tested.
    return collider && root && collider->transform().IsChildOf(*root);
}

// Tests one shape and replaces best_ only with a strictly nearer hit, so of two equal distances
// the first stays.
void WheelRaycaster::Test(const btCollisionObject* object, const btCollisionShape* shape,
                          const btTransform& pose, const btVector3& from, const btVector3& to,
                          const btVector3& direction, btScalar length) {
    // The pose only turns and shifts, so distances measured in the shape's frame hold in the world
    // too, and just the normal has to be turned back.
    const btTransform toLocal = pose.inverse();
    const btVector3 origin = toLocal * from;
    const btVector3 along = toLocal.getBasis() * direction;
    btScalar distance = 0;
    btVector3 normal;
    bool hit = false;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // The margin is included because Bullet stores box extents with it taken off; without
            // it the surface would sit too deep.
            hit = RayBox(origin, along, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(),
                         distance, normal);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = RaySphere(origin, along, static_cast<const btSphereShape*>(shape)->getRadius(), distance,
                            normal);
            break;
        default: {
            // This branch works in world space throughout and records its own hit. It returns
            // early because the shared ending would rotate an already world-space normal again.
            btCollisionWorld::ClosestRayResultCallback closest(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to),
                                            const_cast<btCollisionObject*>(object), shape, pose, closest);
            if (closest.hasHit()) {
                distance = closest.m_closestHitFraction * length;
                normal = closest.m_hitNormalWorld;
                if (normal.length2() > 0) normal.normalize();
                if (distance <= length && (!best_.object || distance < best_.distance))
                    best_ = Hit{object, distance, normal};
            }
            return;
        }
    }
    if (!hit || distance > length || (best_.object && distance >= best_.distance)) return;
    best_ = Hit{object, distance, pose.getBasis() * normal};
}

}  // namespace engine::physics
