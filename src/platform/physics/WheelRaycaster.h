#pragma once
// The ray a raycast vehicle's suspension casts for each wheel, hit exactly on boxes and spheres.
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace engine {
class Transform;
}

namespace engine::physics {

class PhysicsWorld;

// Wheel rays see solid colliders only, and never the car itself or the parts hanging on it.
// Bullet's general convex ray cast loses centimetres, or the hit altogether, on a shape as large
// as a ground slab; a suspension needs its ground to the millimetre, so boxes and spheres are
// hit exactly here. Other shapes go through Bullet's ray test.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    PhysicsWorld* physics = nullptr;
    btCollisionWorld* world = nullptr;  // set before every vehicle update
    const btRigidBody* self = nullptr;  // the chassis
    const Transform* root = nullptr;    // the car's object: colliders at or below it are its own

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    struct Hit {
        const btCollisionObject* object = nullptr;
        btScalar distance = 0;  // m from the ray's start
        btVector3 normal{0, 1, 0};
    };

    bool Own(const btCollisionObject* object, int child) const;
    void Test(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose,
              const btVector3& from, const btVector3& to, const btVector3& direction, btScalar length);

    std::vector<const btCollisionObject*> candidates_;
    Hit best_;
};

}  // namespace engine::physics
