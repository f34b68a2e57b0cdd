#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uidraw/UiDrawList.h"

namespace engine {

class Runtime;

// Draws the interface over whatever the frame already holds (the 3D pass): the draw list of every
// root canvas, one GL draw per batch, alpha blended, no depth test. Glyph atlas pages and sprite
// pictures are uploaded when they first appear and again only when they change. Needs the GL
// context current; GL objects are released with the pass, so it goes before its window.
class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // False (and a logged error, once) when the shader cannot be built; nothing is drawn then.
    bool Draw(Runtime& runtime, int drawableWidth, int drawableHeight);

    // The GL draw calls of the last Draw.
    std::size_t lastDrawCalls() const { return lastDrawCalls_; }
    const UiDrawList& drawList() const { return list_; }

private:
    struct Gl;
    bool Prepare();
    unsigned TextureFor(const UiTexture& texture);

    UiDrawList list_;
    std::unique_ptr<Gl> gl_;
    std::size_t lastDrawCalls_ = 0;
    bool failed_ = false;
};

}  // namespace engine
