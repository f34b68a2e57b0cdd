#pragma once
#include <cstddef>
#include <string>

#include "platform/core/FrameStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderQuality.h"

namespace zunk {

// The frame-timing read-out F3 shows in a window: frames per second, where a frame's time went
// and what drawing it cost. It is an interface canvas above every other, kept across scene
// changes, created the first time it is shown in a runtime; headless runs never make it.
class DebugOverlay {
public:
    // The read-out's text, e.g. "60 fps (60 steps/s) | update 0.41 ms | physics 1.20 ms |
    // draw 8.30 ms | draw calls 13 + 1".
    static std::string Caption(const engine::FrameStats& frame, const engine::RenderStats& scene,
                               std::size_t interfaceDrawCalls);

    // Shows the overlay with fresh figures while the frame stats ask for it, hides it otherwise.
    void Refresh(const engine::FrameStats& frame, const engine::RenderStats& scene,
                 std::size_t interfaceDrawCalls);

private:
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::GameObject> label_;
};

}  // namespace zunk
