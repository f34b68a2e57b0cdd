#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/Math.h"

namespace engine {

struct Vertex {
    Vector3 position;  // m, mesh space
    Vector3 normal;    // unit length, pointing out of the surface
    Vector2 uv;
};

// An axis-aligned box in some space.
struct Bounds {
    Vector3 min{0.0f};
    Vector3 max{0.0f};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 extents() const { return (max - min) * 0.5f; }
};

// Triangles with normals and texture coordinates. Immutable once built, so one mesh can be
// shared by every renderer that draws the same shape.
class Mesh {
public:
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    const std::string& name() const { return name_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }  // three per triangle
    const Bounds& bounds() const { return bounds_; }
    // Unique per mesh for the life of the process: the draw list sorts and groups by it.
    std::uint32_t id() const { return id_; }

private:
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint32_t id_;
};

}  // namespace engine
