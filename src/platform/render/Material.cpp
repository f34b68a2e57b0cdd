/*
 * Holds surface settings, loads their textures on demand and keeps a library of shared materials
 * by name. A new texture path only resets the cached state; the next call to texture() does the
 * reading and decoding.
 */
#include "platform/render/Material.h"

#include <atomic>

#include "platform/services/FileRead.h"
#include "platform/services/Log.h"

namespace engine {
namespace {

// Atomic, so materials made on different threads still get distinct ids.
std::atomic<std::uint32_t> nextMaterialId{1};
// A texture larger than this is refused: it would not fit a phone's texture limits either.
constexpr std::size_t kMaxTextureBytes = 64u << 20;
// The file limit does not bound the decoded picture, since a small compressed file can unpack to a
// huge one.
constexpr std::size_t kMaxTexturePixels = 4096u * 4096u;

// Built on first use, so it is ready even for code that runs during static initialisation.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Library() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> library;
    return library;
}

}  // namespace

Material::Material(std::string name, Color c) : color(c), name_(std::move(name)), id_(nextMaterialId++) {}

void Material::SetTexturePath(std::string path) {
    texturePath_ = std::move(path);
    texture_.reset();
    textureTried_ = false;
    ++textureVersion_;
}

const Texture* Material::texture() const {
    if (texturePath_.empty()) return nullptr;
    if (!textureTried_) {
        // Set before the read, so a failed file is not read and logged again each frame; only
        // SetTexturePath allows another try.
        textureTried_ = true;
        const FileText file = ReadRegularFile(texturePath_, kMaxTextureBytes);
        if (!file.ok()) {
            Log::Error("Material " + name_ + ": " + file.error);
        } else {
            const std::vector<std::uint8_t> bytes(file.text.begin(), file.text.end());
            PictureResult picture = DecodePicture(bytes, kMaxTexturePixels);
            if (picture.ok())
                texture_ = std::move(picture.texture);
            else
                Log::Error("Material " + name_ + ": texture " + QuoteForLog(texturePath_, 200) + ": " +
                           picture.error);
        }
    }
    return texture_ ? &*texture_ : nullptr;
}

std::size_t Material::FloatSlot(std::string_view property) const {
    std::size_t slot = 0;
    while (slot < floats_.size() && std::string_view(floats_[slot].first) != property) ++slot;
    return slot;
}

void Material::SetFloat(std::string_view property, float value) {
    const std::size_t slot = FloatSlot(property);
    if (slot < floats_.size())
        floats_[slot].second = value;
    else
        floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    const std::size_t slot = FloatSlot(property);
    return slot < floats_.size() ? floats_[slot].second : fallback;
}

bool Material::HasFloat(std::string_view property) const {
    return FloatSlot(property) < floats_.size();
}

void MaterialLibrary::Add(std::shared_ptr<Material> material) {
    if (!material) return;
    const std::string name = material->name();
    // A material of the same name is replaced here, while holders of the old one keep it alive.
    Library()[name] = std::move(material);
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) {
    auto it = Library().find(name);
    return it == Library().end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::GetOrCreate(std::string_view name, Color color) {
    // An existing material is returned as it is, and the colour passed in is ignored.
    if (auto found = Find(name)) return found;
    auto made = std::make_shared<Material>(std::string(name), color);
    Add(made);
    return made;
}

void MaterialLibrary::Clear() {
    Library().clear();
}

}  // namespace engine
