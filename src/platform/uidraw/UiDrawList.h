#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services/Math.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasViewport.h"
#include "platform/uidraw/ClipPolygon.h"

namespace engine {

class GameObject;
class Graphic;
class Image;
class Runtime;
class Text;

// A corner of a UI triangle: window pixels (origin upper left, y down), texture coordinates and
// a colour with straight alpha.
struct UiVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// What a run of triangles samples: a page of the glyph atlas (plain rectangles use its opaque
// block) or a sprite picture (UiSprites index).
struct UiTexture {
    enum class Kind : std::uint8_t { Atlas, Sprite };
    Kind kind = Kind::Atlas;
    int index = 0;
    friend bool operator==(const UiTexture&, const UiTexture&) = default;
};

// Vertices [first, first + count) drawn as triangles with one texture.
struct UiBatch {
    UiTexture texture;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// The vertices one graphic added, [first, first + count), and the window rectangle it was laid
// out in (left, top, width, height in window pixels).
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    Rect windowRect;
};

// The interface of every root canvas as one list of triangles, in drawing order: canvases by
// sortingOrder (creation order among equals), each tree parents before children, components in
// their order. Inactive objects, disabled graphics and canvases, and whatever the canvas groups
// make fully transparent are left out; a scroll rect's content is cut to its viewport. A new
// batch starts only where the texture changes.
class UiDrawList {
public:
    void Build(const Runtime& runtime, float windowWidth, float windowHeight);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    // Every graphic drawn, in drawing order.
    const std::vector<UiDrawItem>& items() const { return items_; }

private:
    void BuildOnce(const Runtime& runtime, float windowWidth, float windowHeight);
    void Walk(const GameObject& go, const Rect& parentArea, const CanvasGroupState& outer, bool isRoot);
    void AddImage(const Image& image, const Rect& area, Rgba8 color);
    void AddText(const Text& text, const Rect& area, Rgba8 color);
    // One quad: canvas rectangle, texture rectangle (v0 at the top).
    void AddQuad(const Rect& rect, float u0, float v0, float u1, float v1, Rgba8 color, UiTexture texture);
    // A convex polygon (canvas space) as a fan, cut to the clip rectangle.
    void AddPolygon(std::vector<ClipPoint>& polygon, Rgba8 color, UiTexture texture);
    void Use(UiTexture texture, std::uint32_t vertexCount);
    UiVertex Corner(Vector2 canvasPoint, float u, float v, Rgba8 color) const;

    CanvasViewport viewport_;
    // Where drawing is cut (canvas space), while inside a scroll rect's content.
    bool clipping_ = false;
    Rect clip_;
    struct PendingClip {
        const RectTransform* content;
        Rect view;
    };
    std::vector<PendingClip> pendingClips_;  // scroll rects above whose content is yet to come
    std::vector<ClipPoint> polygon_;         // reused per cut shape
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    std::vector<UiDrawItem> items_;
    // Each label's glyphs as last laid out, reused while nothing that moves them changes.
    struct CachedText {
        std::string text;
        std::string font;
        TextStyle style;
        Rect area;
        float pixelsPerUnit = 0;
        std::uint64_t atlasGeneration = 0;
        std::vector<GlyphQuad> glyphs;
        bool seen = false;
    };
    std::unordered_map<const Text*, CachedText> texts_;
    std::vector<Vector2> fillShape_;  // reused per filled image
};

}  // namespace engine
