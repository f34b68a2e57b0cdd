// Volume and inertia of the shapes a body is made of.
#include "platform/physics/MassProperties.h"

#include <algorithm>

namespace engine::physics {

// Exact for boxes and spheres. Other shapes count as their bounding box, which is at least as
// large as the shape, so they take a larger share of the mass in CompoundInertia.
btScalar ShapeVolume(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8.0f * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return 4.0f / 3.0f * SIMD_PI * r * r * r;
        }
        default: {
            btVector3 low, high;
            shape.getAabb(btTransform::getIdentity(), low, high);
            btVector3 d = high - low;
            return d.x() * d.y() * d.z();
        }
    }
}

// Splits the mass over the child shapes by volume and sums their inertia about the compound's
// origin. Only the diagonal is kept.
btVector3 CompoundInertia(const btCompoundShape& compound, btScalar mass) {
    const int n = compound.getNumChildShapes();
    // Without shapes there is nothing to sum, so a value in proportion to the mass stands in.
    if (n == 0) return btVector3(1, 1, 1) * (0.1f * mass);
    btScalar total = 0;
    for (int i = 0; i < n; ++i) total += ShapeVolume(*compound.getChildShape(i));
    btVector3 inertia(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const btCollisionShape& shape = *compound.getChildShape(i);
        // Volumes 1 and 3 in a mass of 8 get 2 and 6. If the volumes add up to zero, the shares
        // are equal.
        btScalar share = total > 0 ? mass * ShapeVolume(shape) / total : mass / static_cast<btScalar>(n);
        btVector3 local;
        shape.calculateLocalInertia(share, local);
        const btTransform& t = compound.getChildTransform(i);
        const btMatrix3x3& r = t.getBasis();
        const btVector3& d = t.getOrigin();
        for (int row = 0; row < 3; ++row) {
            btScalar turned = 0;
            for (int k = 0; k < 3; ++k) turned += r[row][k] * r[row][k] * local[k];
            // Parallel axis theorem: a share of 2 at offset (3, 0, 0) adds nothing about x and 18
            // about y and z.
            inertia[row] += turned + share * (d.length2() - d[row] * d[row]);
        }
    }
    // Bullet takes zero inertia as an axis that cannot turn, so each axis gets a small minimum.
    const btScalar floor = mass * 1e-6f;
    return btVector3(std::max(inertia.x(), floor), std::max(inertia.y(), floor),
                     std::max(inertia.z(), floor));
}

}  // namespace engine::physics
