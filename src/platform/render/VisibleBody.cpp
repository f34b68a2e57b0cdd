/*
 * Picks a primitive mesh from an object's collider, works out its centre and size in the object's
 * own space, and hands both to a new MeshRenderer. The box is looked for first, so an object with
 * both kinds is drawn as its box.
 */
#include "platform/render/VisibleBody.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Primitives.h"
#include "platform/services/Log.h"

namespace engine {

MeshRenderer* AddVisibleBody(GameObject& object, std::shared_ptr<Material> material) {
    std::shared_ptr<const Mesh> mesh;
    Vector3 center(0.0f), size(1.0f);
    if (const auto* box = object.GetComponent<BoxCollider>()) {
        mesh = PrimitiveMesh(PrimitiveType::Box);
        center = box->center();
        size = box->size();
    } else if (const auto* sphere = object.GetComponent<SphereCollider>()) {
        mesh = PrimitiveMesh(PrimitiveType::Sphere);
        center = sphere->center();
        // The collider's radius follows the largest scale axis; the mesh is scaled per axis, so
        // each axis is given back what the object's scale takes from it.
        const Vector3 scale = glm::abs(object.transform().lossyScale());
        const float largest = std::max({scale.x, scale.y, scale.z});
        // With scale (2, 1, 4) and radius 0.5 the largest axis is 4, so size becomes (2, 4, 1) and
        // each axis ends 4 wide once scaled. An axis scaled to nearly zero skips the division and
        // takes the plain diameter.
        for (int axis = 0; axis < 3; ++axis)
            size[axis] = scale[axis] > 1e-6f ? 2.0f * sphere->radius() * largest / scale[axis]
                                             : 2.0f * sphere->radius();
    } else {
        Log::Error("AddVisibleBody: " + object.name + " has no box or sphere collider; it is not drawn");
        return nullptr;
    }
    auto* renderer = object.AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->material = std::move(material);
    renderer->meshCenter = center;
    renderer->meshSize = size;
    return renderer;
}

}  // namespace engine
