#pragma once
// Volume and inertia of the shapes a body is made of, for its Bullet mass properties.
#include <btBulletDynamicsCommon.h>

namespace engine::physics {

// m³. Exact for boxes (margin included) and spheres; any other shape counts as its bounds.
btScalar ShapeVolume(const btCollisionShape& shape);

// The diagonal inertia (kg·m²) of a compound of `mass` kg about its origin: each child weighs
// by its volume, turned into the compound's frame and moved by the parallel axis rule. An empty
// compound is a solid ball of radius 0.5 m; no axis falls below a millionth of the mass.
btVector3 CompoundInertia(const btCompoundShape& compound, btScalar mass);

}  // namespace engine::physics
