#pragma once
#include <memory>
#include <string>

#include "platform/render/FramePlan.h"
#include "platform/render/RenderQuality.h"

namespace engine {

class Runtime;

// Draws the 3D scene of a runtime into the current GL context's default framebuffer: the shadow
// map from the directional light, then the sky, the opaque batches and the translucent ones, each
// batch one instanced draw. GL resources are made on the first Draw and kept, so the context
// must stay current on this thread for the life of the system.
class RenderSystem {
public:
    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Frame step 6. False (with error() saying why) when the GL side could not be set up; the
    // drawable is then only cleared.
    bool Draw(Runtime& runtime, int drawableWidth, int drawableHeight, const RenderQuality& quality);
    // Submits a frame already planned (the benchmark and tests plan once, draw many times).
    bool Submit(const FramePlan& plan, int drawableWidth, int drawableHeight, const RenderQuality& quality);

    const RenderStats& stats() const { return stats_; }
    const std::string& error() const { return error_; }

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
    RenderStats stats_;
    std::string error_;
};

}  // namespace engine
