#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "platform/render/Mesh.h"

namespace engine {

// The generated shapes. Each fits the unit box centred on the origin (-0.5..0.5 on every axis):
// a scale of the object or renderer gives it its size.
enum class PrimitiveType {
    Box,
    Sphere,    // radius 0.5
    Cylinder,  // along y, radius 0.5, height 1, with caps
    Plane,     // in x-z, facing +y
    Wedge,     // a ramp: full height at -z, sloping down to the floor at +z
    Cone,      // along y, base radius 0.5 at the bottom, apex at the top
};

// One shared mesh per primitive, built on first use and reused by every caller.
std::shared_ptr<const Mesh> PrimitiveMesh(PrimitiveType type);
// "Box", "Sphere", "Cylinder", "Plane", "Wedge", "Cone".
std::string_view PrimitiveName(PrimitiveType type);
std::optional<PrimitiveType> PrimitiveByName(std::string_view name);

}  // namespace engine
