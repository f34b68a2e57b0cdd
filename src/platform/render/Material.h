#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/Math.h"
#include "platform/web/Picture.h"

namespace engine {

// How a surface looks: a colour (alpha below 1 draws it translucent, after the opaque scene),
// an optional texture from a PNG file, and float properties by name ("_Rotation" of a sky).
// Shared between renderers; a change shows on all of them.
class Material {
public:
    explicit Material(std::string name, Color color = Color::white());

    const std::string& name() const { return name_; }
    Color color;
    bool translucent() const { return color.a < 1.0f; }

    // The texture is read and decoded on first use. A missing or broken file is logged once,
    // naming the file, and the material draws in its colour alone.
    void SetTexturePath(std::string path);
    const std::string& texturePath() const { return texturePath_; }
    const Texture* texture() const;
    // Goes up with each new texture path, so a GPU copy of the old picture is known to be stale.
    std::uint32_t textureVersion() const { return textureVersion_; }

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasFloat(std::string_view property) const;

    std::uint32_t id() const { return id_; }

private:
    std::string name_;
    std::string texturePath_;
    mutable std::optional<Texture> texture_;  // decoded, or empty once the file failed
    mutable bool textureTried_ = false;
    std::uint32_t textureVersion_ = 0;
    // The property's index in floats_, or its size when the material has none by that name.
    std::size_t FloatSlot(std::string_view property) const;
    // A material holds a handful of properties, set every frame by the ones that animate: a short
    // list searched in place beats a tree.
    std::vector<std::pair<std::string, float>> floats_;
    std::uint32_t id_;
};

// The materials of the loaded content by name, so content and by-name fields can refer to one.
// Cleared with the other class-wide state.
class MaterialLibrary {
public:
    static void Add(std::shared_ptr<Material> material);
    static std::shared_ptr<Material> Find(std::string_view name);
    // The named material, made with the given colour the first time it is asked for.
    static std::shared_ptr<Material> GetOrCreate(std::string_view name, Color color);
    static void Clear();
};

}  // namespace engine
