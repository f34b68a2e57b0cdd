/*
 * Places a renderer's mesh in the world and converts mesh and material references to and from
 * names, with "None" standing for null.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Primitives.h"

namespace engine {

// The size applies first, then the centre, then the object's transform: with size 2 and centre (0,
// 1, 0), mesh point (0.5, 0, 0) lands at (1, 1, 0) in the object.
Matrix4 MeshRenderer::MeshToWorld() const {
    return LocalToWorldMatrix(transform()) * glm::translate(Matrix4(1.0f), meshCenter) *
           glm::scale(Matrix4(1.0f), meshSize);
}

std::string FieldCodec<std::shared_ptr<const Mesh>>::ToText(const std::shared_ptr<const Mesh>& v) {
    return v ? v->name() : "None";
}
bool FieldCodec<std::shared_ptr<const Mesh>>::FromText(std::string_view text,
                                                       std::shared_ptr<const Mesh>& out) {
    text = TrimText(text);
    if (text == "None") {
        out = nullptr;
        return true;
    }
    const auto type = PrimitiveByName(text);
    // An unknown name fails and leaves out as it was.
    if (!type) return false;
    out = PrimitiveMesh(*type);
    return true;
}

std::string FieldCodec<std::shared_ptr<Material>>::ToText(const std::shared_ptr<Material>& v) {
    return v ? v->name() : "None";
}
bool FieldCodec<std::shared_ptr<Material>>::FromText(std::string_view text, std::shared_ptr<Material>& out) {
    text = TrimText(text);
    if (text == "None") {
        out = nullptr;
        return true;
    }
    // The material must already be in the library when the text is read; none is made here.
    auto found = MaterialLibrary::Find(text);
    if (!found) return false;
    out = std::move(found);
    return true;
}

ENGINE_REFLECT(MeshRenderer) {
    ENGINE_FIELD(mesh);
    ENGINE_FIELD(material);
    ENGINE_FIELD(castShadows);
    ENGINE_FIELD(meshCenter);
    ENGINE_FIELD(meshSize);
}

}  // namespace engine
