#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderMath.h"

namespace engine {

// Draws a mesh with a material at its object's transform. `meshCenter` and `meshSize` place the
// mesh inside the object (a collider's centre and size, say) without a child object of its own.
class MeshRenderer final : public Component {
    ENGINE_COMPONENT(MeshRenderer, Component)
public:
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = true;
    Vector3 meshCenter{0.0f};  // m, the object's local space
    Vector3 meshSize{1.0f};    // scale of the mesh in the object's local space

    // The mesh's space to world space.
    Matrix4 MeshToWorld() const;
};

}  // namespace engine

namespace engine {

// By-name text forms: a mesh by its primitive's name, a material by its library name.
template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
    static std::string ToText(const std::shared_ptr<const Mesh>& v);
    static bool FromText(std::string_view text, std::shared_ptr<const Mesh>& out);
};
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static std::string ToText(const std::shared_ptr<Material>& v);
    static bool FromText(std::string_view text, std::shared_ptr<Material>& out);
};

}  // namespace engine
