/*
 * Keeps the decoded sprite pictures in one process-wide library, found by name once and by index
 * afterwards. Resolve turns a name into an index, loading the picture on first request and
 * remembering failures as well. Provide puts a picture in directly, replacing one of the same name
 * in place. Every stored picture gets a new version number, by which a renderer notices that its
 * copy is out of date.
 */
#include "platform/uidraw/UiSprites.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/Resources.h"

namespace engine {
namespace {

struct Entry {
    Texture texture;
    std::uint64_t version = 0;
};

struct Library {
    // Versions never repeat, even across Reset, so a renderer's cache can key on them.
    std::uint64_t serial = 0;
    // Entries are appended or overwritten but not removed singly, so an index stays good until
    // Reset.
    std::vector<Entry> entries;
    std::map<std::string, int, std::less<>> byName;  // kNone for a name known to resolve to nothing
};

Library& TheLibrary() {
    static Library library;
    return library;
}

int Load(std::string_view name) {
    const Resource* resource = Resources::Load(name);
    if (!resource) {
        Log::Error("UI sprite " + QuoteForLog(name) +
                   " not found among the resources; drawn as a plain rectangle");
        return UiSprites::kNone;
    }
    if (resource->kind != "png" && resource->kind != "jpg" && resource->kind != "jpeg") {
        Log::Error("UI sprite " + QuoteForLog(name) + " is a ." + resource->kind +
                   " resource, not a picture; drawn as a plain rectangle");
        return UiSprites::kNone;
    }
    const std::vector<std::uint8_t> bytes(resource->text.begin(), resource->text.end());
    PictureResult picture = DecodePicture(bytes, kDefaultMaxPicturePixels);
    if (!picture.ok()) {
        Log::Error("UI sprite " + QuoteForLog(name) + " cannot be decoded: " + picture.error);
        return UiSprites::kNone;
    }
    Library& lib = TheLibrary();
    // The serial is raised before use, so the first version is 1 and 0 stays free to mean nothing
    // uploaded.
    lib.entries.push_back(Entry{std::move(picture.texture), ++lib.serial});
    return static_cast<int>(lib.entries.size()) - 1;
}

}  // namespace

// A miss is stored too, so a bad name is loaded and logged once rather than on every frame, until
// Provide or Reset changes it. An empty name is no error and is not stored.
int UiSprites::Resolve(std::string_view name) {
    if (name.empty()) return kNone;
    Library& lib = TheLibrary();
    if (auto it = lib.byName.find(name); it != lib.byName.end()) return it->second;
    const int index = Load(name);
    lib.byName.emplace(std::string(name), index);
    return index;
}

// An index outside the entries throws std::out_of_range. The reference may dangle once another
// picture is added, because the vector can move its entries, so do not hold it across Resolve or
// Provide.
const Texture& UiSprites::TextureAt(int index) {
    return TheLibrary().entries.at(static_cast<std::size_t>(index)).texture;
}

std::uint64_t UiSprites::VersionAt(int index) {
    return TheLibrary().entries.at(static_cast<std::size_t>(index)).version;
}

void UiSprites::Provide(const std::string& name, Texture texture) {
    // A renderer uploads width × height × 4 bytes from the buffer: it must hold exactly that.
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() !=
            static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4) {
        Log::Error("UI sprite " + QuoteForLog(name) + ": a " + std::to_string(texture.width) + "x" +
                   std::to_string(texture.height) + " picture with " + std::to_string(texture.rgba.size()) +
                   " bytes of pixels is refused");
        return;
    }
    Library& lib = TheLibrary();
    auto it = lib.byName.find(name);
    if (it != lib.byName.end() && it->second != kNone) {
        // The index stays the same and only the version changes, so indices already handed out
        // show the new picture.
        Entry& entry = lib.entries[static_cast<std::size_t>(it->second)];
        entry.texture = std::move(texture);
        entry.version = ++lib.serial;
        return;
    }
    lib.entries.push_back(Entry{std::move(texture), ++lib.serial});
    // Assignment rather than emplace, because the name may already be stored as kNone from an
    // earlier failed lookup.
    lib.byName[name] = static_cast<int>(lib.entries.size()) - 1;
}

// The serial is left running. Index 0 is handed out again afterwards, but with a higher version,
// so a renderer's old copy under that index is replaced.
void UiSprites::Reset() {
    TheLibrary().entries.clear();
    TheLibrary().byName.clear();
}

// Looks only at pictures already in the library and never loads one; no value means the alpha is
// unknown.
std::optional<float> UiSprites::LoadedAlphaAt(std::string_view name, Vector2 uv) {
    const Library& lib = TheLibrary();
    const auto found = lib.byName.find(name);
    if (found == lib.byName.end() || found->second == kNone) return std::nullopt;
    const Texture& t = lib.entries[static_cast<std::size_t>(found->second)].texture;
    if (t.width <= 0 || t.height <= 0) return std::nullopt;
    // Rows are stored top first.
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(t.width)), 0, t.width - 1);
    const int y = std::clamp(static_cast<int>((1.0f - uv.y) * static_cast<float>(t.height)), 0, t.height - 1);
    // In a 4 by 2 picture, uv (0.5, 0.75) gives x = 2 and y = 0, so the alpha is byte (0 × 4 + 2)
    // × 4 + 3 = 11. A uv.y of 0 gives row 2, which the clamp brings back to 1.
    return static_cast<float>(t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3]) / 255.0f;
}

}  // namespace engine
