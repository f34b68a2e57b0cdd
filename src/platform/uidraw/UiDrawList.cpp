/*
 * Turns the active interface objects into window-pixel triangles, grouped into texture batches and
 * per-graphic items. Build runs one pass over the root canvases, or two if the glyph atlas starts
 * over during the first. Each pass walks a canvas tree depth first, carrying the area and group
 * state down as arguments and the clip rectangle in members that are restored on the way out.
 * Images and text work in canvas space; Corner converts each point to the window at the end.
 * Laid-out labels survive between passes in a cache keyed by Text address.
 */
#include "platform/uidraw/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/Log.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/uidraw/FillShape.h"
#include "platform/uidraw/UiSprites.h"

namespace engine {
namespace {

// Adding a half before truncation rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
// Clamping first keeps out-of-range colours from overflowing the byte.
std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Rgba8 Bytes(Color c) {
    return Rgba8{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

}  // namespace

void UiDrawList::Build(const Runtime& runtime, float windowWidth, float windowHeight) {
    // Laying out may fill the glyph atlas so that it starts over, which moves the glyphs placed
    // before; one more pass then places every glyph in the new atlas.
    const std::uint64_t generation = GlyphAtlas::Instance().generation();
    BuildOnce(runtime, windowWidth, windowHeight);
    // BuildOnce clears its output first, so the second pass replaces the first one's triangles
    // instead of adding to them.
    if (GlyphAtlas::Instance().generation() != generation) BuildOnce(runtime, windowWidth, windowHeight);
}

void UiDrawList::BuildOnce(const Runtime& runtime, float windowWidth, float windowHeight) {
    vertices_.clear();
    batches_.clear();
    items_.clear();
    pendingClips_.clear();
    clipping_ = false;
    // AddText marks the labels it reaches; those still unmarked after the walk are erased.
    for (auto& [text, cached] : texts_) cached.seen = false;
    for (const Canvas* canvas : Canvas::RootCanvasesBottomFirst(runtime)) {
        viewport_ = CanvasViewport::Fit(canvas->referenceResolution, windowWidth, windowHeight);
        const GameObject& go = canvas->gameObject();
        const Transform* parent = go.transform().parent();
        // The walk starts at the canvas itself, so the effect of groups on objects above it has to
        // be gathered here.
        const CanvasGroupState outer =
            parent ? CanvasGroup::EffectiveState(parent->gameObject()) : CanvasGroupState{};
        Walk(go, Rect{}, outer, true);
    }
    // Labels gone from the screen (or destroyed) leave the cache.
    std::erase_if(texts_, [](const auto& entry) { return !entry.second.seen; });
}

void UiDrawList::Walk(const GameObject& go, const Rect& parentArea, const CanvasGroupState& outer,
                      bool isRoot) {
    if (!go.activeInHierarchy()) return;
    const std::optional<Rect> shown = Canvas::AreaInTree(go, parentArea, isRoot);
    if (!shown) return;
    const Rect area = *shown;
    const RectTransform* rt = go.GetComponent<RectTransform>();
    // Both early returns come before any clip state changes, so they have nothing to restore. Any
    // return added below this point must undo the changes as the end of the method does.
    const bool wasClipping = clipping_;
    const Rect outerClip = clip_;
    if (rt && !pendingClips_.empty()) {
        // A scroll rect's clip starts at its content object rather than at the scroll rect, so
        // siblings such as scrollbars stay uncut. The loop goes on after a match because several
        // scroll rects may name the same content, and then all their views apply.
        for (const PendingClip& pending : pendingClips_) {
            if (pending.content != rt) continue;
            const Rect& v = pending.view;
            if (!clipping_) {
                clip_ = v;
            } else {
                // Nested clips intersect: x ranges 0 to 100 and 80 to 150 leave 80 to 100. For
                // disjoint ranges, 0 to 50 and 80 to 150, the width would be -30 and is held at 0,
                // which cuts everything away.
                const float x0 = std::max(clip_.xMin(), v.xMin()), y0 = std::max(clip_.yMin(), v.yMin());
                const float x1 = std::min(clip_.xMax(), v.xMax()), y1 = std::min(clip_.yMax(), v.yMax());
                clip_ = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            clipping_ = true;
        }
    }
    // Taken before this object adds its own entry, so the resize at the end drops that entry and
    // leaves those of the ancestors.
    const std::size_t pendingBefore = pendingClips_.size();
    if (const ScrollRect* scroll = go.GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) {
        if (const RectTransform* content = scroll->content.get()) {
            const RectTransform* view = scroll->viewport.get();
            // Without a viewport the scroll rect's own area does the cutting.
            pendingClips_.push_back(PendingClip{content, view ? view->GetCanvasRect() : area});
        }
    }
    const CanvasGroupState state = CanvasGroup::Enter(outer, go);
    // An object without visible area draws nothing itself, but its children are still walked
    // because they have areas of their own.
    if (state.alpha > 0.0f && area.width > 0.0f && area.height > 0.0f) {
        for (const auto& component : go.components()) {
            if (component->IsDestroyed() || !component->isActiveAndEnabled()) continue;
            const TypeInfo& type = component->GetType();
            if (!type.IsA(Graphic::StaticType())) continue;
            const auto& graphic = static_cast<const Graphic&>(*component);
            // Colour, tint and group alpha multiply: alphas 0.8, 0.5 and 0.5 give 0.2.
            Color color{graphic.color.r * graphic.tint.r, graphic.color.g * graphic.tint.g,
                        graphic.color.b * graphic.tint.b, graphic.color.a * graphic.tint.a * state.alpha};
            if (color.a <= 0.0f) continue;
            const auto first = static_cast<std::uint32_t>(vertices_.size());
            if (type.IsA(Image::StaticType()))
                AddImage(static_cast<const Image&>(graphic), area, Bytes(color));
            else if (type.IsA(Text::StaticType()))
                AddText(static_cast<const Text&>(graphic), area, Bytes(color));
            // Canvas y runs up and window y down, so the upper left corner is at xMin and yMax.
            // The item keeps the whole area even when clipping removed part of the triangles; a
            // graphic that added no vertices gets no item.
            const Vector2 topLeft = viewport_.CanvasToWindow({area.xMin(), area.yMax()});
            if (vertices_.size() > first)
                items_.push_back(UiDrawItem{
                    &graphic, first, static_cast<std::uint32_t>(vertices_.size()) - first,
                    Rect{topLeft.x, topLeft.y, area.width * viewport_.scale, area.height * viewport_.scale}});
        }
    }
    // A child may ignore its parents' groups, so a transparent group does not end the walk.
    for (const Transform* child : go.transform().children())
        if (!child->IsDestroyed()) Walk(child->gameObject(), area, state, false);
    pendingClips_.resize(pendingBefore);
    clipping_ = wasClipping;
    clip_ = outerClip;
}

UiVertex UiDrawList::Corner(Vector2 canvasPoint, float u, float v, Rgba8 color) const {
    const Vector2 p = viewport_.CanvasToWindow(canvasPoint);
    return UiVertex{p.x, p.y, u, v, color.r, color.g, color.b, color.a};
}

// Must run before the vertices are appended, because a new batch takes the current vertex count as
// its start. The caller then has to append exactly vertexCount vertices, or this batch and those
// after it cover the wrong ranges.
void UiDrawList::Use(UiTexture texture, std::uint32_t vertexCount) {
    if (batches_.empty() || !(batches_.back().texture == texture))
        batches_.push_back(UiBatch{texture, static_cast<std::uint32_t>(vertices_.size()), 0});
    batches_.back().count += vertexCount;
}

void UiDrawList::AddQuad(const Rect& r, float u0, float v0, float u1, float v1, Rgba8 color,
                         UiTexture texture) {
    // A quad wholly inside the clip takes the direct path below; only one that reaches outside
    // pays for the polygon cut.
    if (clipping_ && !(r.xMin() >= clip_.xMin() && r.xMax() <= clip_.xMax() && r.yMin() >= clip_.yMin() &&
                       r.yMax() <= clip_.yMax())) {
        polygon_.assign({ClipPoint{r.min(), u0, v1}, ClipPoint{{r.xMax(), r.yMin()}, u1, v1},
                         ClipPoint{r.max(), u1, v0}, ClipPoint{{r.xMin(), r.yMax()}, u0, v0}});
        AddPolygon(polygon_, color, texture);
        return;
    }
    Use(texture, 6);
    const UiVertex ll = Corner(r.min(), u0, v1, color);
    const UiVertex lr = Corner({r.xMax(), r.yMin()}, u1, v1, color);
    const UiVertex ur = Corner(r.max(), u1, v0, color);
    const UiVertex ul = Corner({r.xMin(), r.yMax()}, u0, v0, color);
    vertices_.insert(vertices_.end(), {ll, lr, ur, ll, ur, ul});
}

void UiDrawList::AddImage(const Image& image, const Rect& area, Rgba8 color) {
    const GlyphAtlas& atlas = GlyphAtlas::Instance();
    UiTexture texture{UiTexture::Kind::Atlas, 0};
    Rect rect = area;
    // Without a sprite all four corners sample the same point of the atlas's opaque block, so the
    // vertex colour alone shows.
    float u0 = atlas.solidU(), v0 = atlas.solidV(), u1 = u0, v1 = v0;
    if (const int sprite = UiSprites::Resolve(image.sprite); sprite != UiSprites::kNone) {
        texture = UiTexture{UiTexture::Kind::Sprite, sprite};
        u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        const Texture& picture = UiSprites::TextureAt(sprite);
        if (image.preserveAspect && picture.width > 0 && picture.height > 0) {
            const float aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
            // Fits the picture inside the area and centres it. A 100 by 200 picture has aspect
            // 0.5; in a 200 by 100 area the width is min(200, 50) = 50 and the height 100.
            const float width = std::min(area.width, area.height * aspect);
            const float height = width / aspect;
            rect = Rect{area.center().x - width * 0.5f, area.center().y - height * 0.5f, width, height};
        }
    }
    if (image.type != ImageType::Filled) {
        AddQuad(rect, u0, v0, u1, v1, color, texture);
        return;
    }
    FillShape(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount, fillShape_);
    // Maps the unit square to the rectangle. The shape's y runs up while v0 is the top of the
    // texture, so p.y = 0 takes v1 and p.y = 1 takes v0.
    auto point = [&](Vector2 p) {
        return ClipPoint{{rect.x + p.x * rect.width, rect.y + p.y * rect.height},
                         u0 + p.x * (u1 - u0),
                         v1 + p.y * (v0 - v1)};
    };
    if (clipping_) {
        // Triangles are cut one by one because ClipPolygon needs a convex shape, and a radial fill
        // as a whole may not be: three quarters of a full turn leaves a notch.
        for (std::size_t i = 0; i + 2 < fillShape_.size(); i += 3) {
            polygon_.assign({point(fillShape_[i]), point(fillShape_[i + 1]), point(fillShape_[i + 2])});
            AddPolygon(polygon_, color, texture);
        }
        return;
    }
    Use(texture, static_cast<std::uint32_t>(fillShape_.size()));
    for (Vector2 p : fillShape_) {
        const ClipPoint c = point(p);
        vertices_.push_back(Corner(c.p, c.u, c.v, color));
    }
}

void UiDrawList::AddPolygon(std::vector<ClipPoint>& polygon, Rgba8 color, UiTexture texture) {
    ClipPolygon(polygon, clip_);
    if (polygon.size() < 3) return;
    // A fan over n corners has n - 2 triangles. A quad that lost one corner to the clip has five,
    // giving 3 triangles and 9 vertices. The fan works from any corner because cutting a convex
    // polygon leaves it convex.
    Use(texture, static_cast<std::uint32_t>(3 * (polygon.size() - 2)));
    const UiVertex first = Corner(polygon[0].p, polygon[0].u, polygon[0].v, color);
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
        vertices_.insert(vertices_.end(),
                         {first, Corner(polygon[i].p, polygon[i].u, polygon[i].v, color),
                          Corner(polygon[i + 1].p, polygon[i + 1].u, polygon[i + 1].v, color)});
}

void UiDrawList::AddText(const Text& text, const Rect& area, Rgba8 color) {
    if (text.text.empty()) return;
    // A new entry starts with an empty text, which differs from the non-empty one here, so the
    // comparison below always lays out a label on first sight.
    CachedText& cached = texts_[&text];
    cached.seen = true;
    const std::uint64_t generation = GlyphAtlas::Instance().generation();
    if (cached.text != text.text || cached.font != text.font || cached.style.style != text.fontStyle ||
        cached.style.fontSize != text.fontSize || cached.style.alignment != text.alignment ||
        !(cached.area == area) || cached.pixelsPerUnit != viewport_.scale ||
        cached.atlasGeneration != generation) {
        cached.text = text.text;
        cached.font = text.font;
        cached.style = TextStyle{cached.font, text.fontStyle, text.fontSize, text.alignment};
        cached.area = area;
        cached.pixelsPerUnit = viewport_.scale;
        cached.glyphs.clear();
        if (text.text.size() > kMaxLaidOutTextBytes)
            Log::Warning("Text on " + text.gameObject().name + " is " + std::to_string(text.text.size()) +
                         " bytes long; only the first " + std::to_string(kMaxLaidOutTextBytes) +
                         " are drawn");
        LayOutText(cached.text, cached.style, area, viewport_.scale, cached.glyphs);
        // The generation before laying out: if the atlas started over meanwhile, the next pass lays
        // this label out again.
        cached.atlasGeneration = generation;
    }
    for (const GlyphQuad& g : cached.glyphs) {
        // Whole window pixels at the glyph's top left keep its pixels one to one with the atlas.
        const Vector2 topLeft = viewport_.CanvasToWindow({g.rect.xMin(), g.rect.yMax()});
        const Vector2 snapped{std::round(topLeft.x), std::round(topLeft.y)};
        // The shift is turned back into canvas units, and y is subtracted below because the axes
        // oppose. At scale 2, a top of 20.6 snaps to 21: the shift is 0.2, and lowering the canvas
        // y by 0.2 moves the glyph down 0.4 pixels.
        const Vector2 shift = (snapped - topLeft) / viewport_.scale;
        const Rect r{g.rect.x + shift.x, g.rect.y - shift.y, g.rect.width, g.rect.height};
        AddQuad(r, g.u0, g.v0, g.u1, g.v1, color, UiTexture{UiTexture::Kind::Atlas, g.page});
    }
}

}  // namespace engine
