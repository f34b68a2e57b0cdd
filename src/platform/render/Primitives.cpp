/*
 * Generates the vertex and index data for six simple shapes and hands each out as one shared mesh.
 * A generator feeds a MeshBuilder, with whole flat faces through Polygon or with single vertices
 * through Add joined by Triangle, and ends with Build. PrimitiveMesh runs all the generators on
 * the first request and afterwards only looks up the result. Meshes and names are both indexed by
 * the value of PrimitiveType, so a new shape must take the same place in the enum, the mesh list
 * and the name table.
 */
#include "platform/render/Primitives.h"

#include <array>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kRoundSegments = 24;  // around a sphere or cylinder
constexpr int kSphereRings = 16;

// Triangles wind counter-clockwise seen from outside (cross(b - a, c - a) along the normal).
class MeshBuilder {
public:
    // Returns the new vertex's index, for use in Triangle. The normal may have any length but
    // zero, which leaves no direction to normalise.
    std::uint32_t Add(Vector3 position, Vector3 normal, Vector2 uv) {
        vertices_.push_back({position, glm::normalize(normal), uv});
        return static_cast<std::uint32_t>(vertices_.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices_.insert(indices_.end(), {a, b, c});
    }
    // A flat face through the corners in counter-clockwise order seen from outside.
    void Polygon(std::initializer_list<Vector3> corners, std::initializer_list<Vector2> uvs) {
        // The first three corners give the normal, so they must not lie on one line, and the
        // others must share their plane. Each corner needs a uv.
        const Vector3* p = corners.begin();
        const Vector3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
        const std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
        const Vector2* uv = uvs.begin();
        for (std::size_t i = 0; i < corners.size(); ++i) Add(p[i], normal, uv[i]);
        // Fans out from the first corner, which suits convex outlines only: a quad whose first
        // vertex is 8 becomes 8, 9, 10 and 8, 10, 11.
        for (std::uint32_t i = 2; i < corners.size(); ++i) Triangle(first, first + i - 1, first + i);
    }
    // Gives the arrays up with std::move, so a builder serves for one mesh.
    std::shared_ptr<const Mesh> Build(std::string_view name) {
        return std::make_shared<const Mesh>(std::string(name), std::move(vertices_), std::move(indices_));
    }

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

const std::initializer_list<Vector2> kQuadUv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Six separate faces make 24 vertices, not 8, since a corner needs another normal on each of the
// three faces it belongs to.
std::shared_ptr<const Mesh> BuildBox() {
    MeshBuilder b;
    const float h = 0.5f;
    b.Polygon({{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, kQuadUv);      // +x
    b.Polygon({{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}, kQuadUv);  // -x
    b.Polygon({{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, kQuadUv);      // +y
    b.Polygon({{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}, kQuadUv);  // -y
    b.Polygon({{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}}, kQuadUv);      // +z
    b.Polygon({{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, kQuadUv);  // -z
    return b.Build("Box");
}

std::shared_ptr<const Mesh> BuildSphere() {
    MeshBuilder b;
    for (int ring = 0; ring <= kSphereRings; ++ring) {
        const float v = static_cast<float>(ring) / kSphereRings;
        const float polar = v * kPi;  // 0 at the top
        // Runs to 24 inclusive: the last vertex repeats the first one's position but with u = 1
        // instead of 0. Sharing one vertex would run the whole texture backwards across the
        // closing segment.
        for (int seg = 0; seg <= kRoundSegments; ++seg) {
            const float u = static_cast<float>(seg) / kRoundSegments;
            const float azimuth = u * 2.0f * kPi;
            const Vector3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                            std::sin(polar) * std::sin(azimuth));
            b.Add(n * 0.5f, n, {u, 1.0f - v});
        }
    }
    const std::uint32_t row = kRoundSegments + 1;
    for (std::uint32_t ring = 0; ring < kSphereRings; ++ring)
        for (std::uint32_t seg = 0; seg < kRoundSegments; ++seg) {
            // Vertices lie row by row, 25 to a row: ring 2, segment 3 gives a = 53, and c = 78 is
            // the vertex one ring below it.
            const std::uint32_t a = ring * row + seg, c = a + row;
            // The top and bottom rows meet in a point; their degenerate halves are left out.
            if (ring != 0) b.Triangle(a, a + 1, c);
            if (ring != kSphereRings - 1) b.Triangle(a + 1, c + 1, c);
        }
    return b.Build("Sphere");
}

std::shared_ptr<const Mesh> BuildCylinder() {
    MeshBuilder b;
    const float h = 0.5f;
    // Side vertices come in pairs, the bottom one at an even index and the top one right after it.
    // The index loop relies on this: segment 1 joins 2, 3, 5 and 2, 5, 4.
    for (int seg = 0; seg <= kRoundSegments; ++seg) {
        const float u = static_cast<float>(seg) / kRoundSegments;
        const float azimuth = u * 2.0f * kPi;
        const Vector3 n(std::cos(azimuth), 0.0f, std::sin(azimuth));
        b.Add(n * 0.5f + Vector3(0, -h, 0), n, {u, 0.0f});
        b.Add(n * 0.5f + Vector3(0, h, 0), n, {u, 1.0f});
    }
    for (std::uint32_t seg = 0; seg < kRoundSegments; ++seg) {
        const std::uint32_t a = seg * 2;
        b.Triangle(a, a + 1, a + 3);
        b.Triangle(a, a + 3, a + 2);
    }
    for (const float side : {h, -h}) {
        const Vector3 normal(0.0f, side > 0 ? 1.0f : -1.0f, 0.0f);
        const std::uint32_t centre = b.Add({0.0f, side, 0.0f}, normal, {0.5f, 0.5f});
        for (int seg = 0; seg <= kRoundSegments; ++seg) {
            const float azimuth = static_cast<float>(seg) / kRoundSegments * 2.0f * kPi;
            const float x = std::cos(azimuth), z = std::sin(azimuth);
            b.Add({x * 0.5f, side, z * 0.5f}, normal, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
        }
        for (std::uint32_t seg = 0; seg < kRoundSegments; ++seg) {
            const std::uint32_t a = centre + 1 + seg;
            // Seen from below, the rim runs the other way round, so the bottom cap swaps two
            // corners to face outwards.
            if (side > 0)
                b.Triangle(centre, a + 1, a);
            else
                b.Triangle(centre, a, a + 1);
        }
    }
    return b.Build("Cylinder");
}

std::shared_ptr<const Mesh> BuildPlane() {
    MeshBuilder b;
    const float h = 0.5f;
    b.Polygon({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, kQuadUv);
    return b.Build("Plane");
}

std::shared_ptr<const Mesh> BuildWedge() {
    MeshBuilder b;
    const float h = 0.5f;
    b.Polygon({{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}, kQuadUv);       // floor
    b.Polygon({{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, kQuadUv);       // back wall
    b.Polygon({{-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, -h}}, kQuadUv);         // slope
    b.Polygon({{h, -h, -h}, {h, h, -h}, {h, -h, h}}, {{0, 0}, {0, 1}, {1, 0}});     // +x side
    b.Polygon({{-h, -h, h}, {-h, h, -h}, {-h, -h, -h}}, {{1, 0}, {0, 1}, {0, 0}});  // -x side
    return b.Build("Wedge");
}

// Sides slope from the base ring to the apex; each side vertex has the slope's normal, the apex
// one per segment so the shading follows the segment it tops.
std::shared_ptr<const Mesh> BuildCone() {
    MeshBuilder b;
    const float h = 0.5f;
    // The normal (2 * slope, slope) has length 1, as 4/5 + 1/5 = 1, and is at right angles to a
    // side that goes 0.5 out for 1 down.
    const float slope = 1.0f / std::sqrt(5.0f);  // radius 0.5 over height 1: the normal's rise
    for (int seg = 0; seg < kRoundSegments; ++seg) {
        const float u0 = static_cast<float>(seg) / kRoundSegments;
        const float u1 = static_cast<float>(seg + 1) / kRoundSegments;
        // The average of u0 and u1 times a full turn: segment 0 spans 0 to 15 degrees, so its apex
        // normal points to 7.5.
        const float mid = (u0 + u1) * kPi;
        const auto rim = [&](float u) {
            const float a = u * 2.0f * kPi;
            return Vector3(std::cos(a) * 0.5f, -h, std::sin(a) * 0.5f);
        };
        const auto normal = [&](float a) {
            return Vector3(std::cos(a) * 2.0f * slope, slope, std::sin(a) * 2.0f * slope);
        };
        const std::uint32_t a = b.Add(rim(u0), normal(u0 * 2.0f * kPi), {u0, 0.0f});
        const std::uint32_t c = b.Add(rim(u1), normal(u1 * 2.0f * kPi), {u1, 0.0f});
        const std::uint32_t top = b.Add({0.0f, h, 0.0f}, normal(mid), {(u0 + u1) * 0.5f, 1.0f});
        b.Triangle(a, top, c);
    }
    const std::uint32_t centre = b.Add({0.0f, -h, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.5f, 0.5f});
    for (int seg = 0; seg <= kRoundSegments; ++seg) {
        const float azimuth = static_cast<float>(seg) / kRoundSegments * 2.0f * kPi;
        const float x = std::cos(azimuth), z = std::sin(azimuth);
        b.Add({x * 0.5f, -h, z * 0.5f}, {0.0f, -1.0f, 0.0f}, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
    }
    for (std::uint32_t seg = 0; seg < kRoundSegments; ++seg)
        b.Triangle(centre, centre + 1 + seg, centre + 2 + seg);
    return b.Build("Cone");
}

constexpr std::array<std::string_view, 6> kNames = {"Box", "Sphere", "Cylinder", "Plane", "Wedge", "Cone"};

}  // namespace

std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveType type) {
    static std::once_flag once;
    static std::array<std::shared_ptr<const Mesh>, kNames.size()> meshes;
    // Threads that ask at the same time wait for a single build. The static array keeps a
    // reference to each mesh, so none is freed when its users let go.
    std::call_once(once, [] {
        meshes = {BuildBox(), BuildSphere(), BuildCylinder(), BuildPlane(), BuildWedge(), BuildCone()};
    });
    return meshes[static_cast<std::size_t>(type)];
}

std::string_view PrimitiveName(PrimitiveType type) {
    return kNames[static_cast<std::size_t>(type)];
}

// Matches exactly, case included: "Cone" is found, while "cone" or an empty name gives nullopt.
std::optional<PrimitiveType> PrimitiveByName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PrimitiveType>(i);
    return std::nullopt;
}

}  // namespace engine
