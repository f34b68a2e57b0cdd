// One frame of level 0 of the real "Gameplay" scene at 1280×720 through the engine's render system
// (the frame plan walked from the live renderers, culling, batching, the shadow pass, the sky, the
// opaque and translucent batches), against a bare GL loop that issues the very same draw calls with
// the same meshes and shaders, from buffers and uniforms it set up once. Both wait for the frame to
// finish (glFinish), so the driver's work is inside each figure.
//
// A third figure times the whole windowed frame of the game loop, and a fourth the same level's
// frame at the lowest quality level ("Low": no shadows, half resolution) against the frame budget
// of 60 frames a second: level 0 is played in the town, so it is the town's frame.
//
// Runs under a display (scripts/with-display.sh). Prints the ratio and the draw calls per frame
// after the table; --benchmark_repetitions=N makes the ratio the median of N runs.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "game/GameDrawing.h"
#include "game/LaunchOptions.h"
#include "game/scenes/GameScenes.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/FramePlan.h"
#include "platform/render/GlMesh.h"
#include "platform/render/GlShadowMap.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/window/GlShader.h"
#include "platform/window/Window.h"
#include "platform/window/WindowLoop.h"
#include "support/RecordingReporter.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const RenderQuality kQuality{true, 2048, 1.0f, 0};
const RenderQuality kLowQuality{false, 512, 0.5f, 0};
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

Runtime* g_runtime = nullptr;
Window* g_window = nullptr;
int g_drawCalls = 0;
int g_shadowDrawCalls = 0;
int g_lowDrawCalls = 0;
int g_lowInstances = 0;

fs::path DataFolder() {
    return fs::temp_directory_path() / ("zunk-bench-render-" + std::to_string(::getpid()));
}

// Level 0 with vehicle 0, a second into the objective screen: the other levels and cars are gone
// and the camera sits behind the car.
std::unique_ptr<Runtime> LoadLevel0() {
    fs::create_directories(DataFolder());
    Application::SetPersistentDataPath(DataFolder());
    PlayerPrefs::Open(DataFolder() / "prefs.sqlite");
    PlayerPrefs::SetInt("SelectedLevel", 0);
    PlayerPrefs::SetInt("SelectedVehicleNum", 0);
    TypeRegistry::ResetClassState();
    zunk::LaunchOptions options;
    options.headless = true;
    zunk::LaunchOptions::SetCurrent(options);
    zunk::RegisterGameScenes();
    auto rt = std::make_unique<Runtime>();
    SceneManager::LoadScene("Gameplay");
    rt->RunFrames(60);
    return rt;
}

void BM_EngineFrame(benchmark::State& state) {
    RenderSystem renderer;
    for (auto _ : state) {
        if (!renderer.Draw(*g_runtime, kWidth, kHeight, kQuality)) {
            state.SkipWithError(renderer.error().c_str());
            return;
        }
        glFinish();
    }
    g_drawCalls = renderer.stats().drawCalls;
    g_shadowDrawCalls = renderer.stats().shadowDrawCalls;
    state.counters["draw calls"] = g_drawCalls;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TownFrameLowQuality(benchmark::State& state) {
    RenderSystem renderer;
    for (auto _ : state) {
        if (!renderer.Draw(*g_runtime, kWidth, kHeight, kLowQuality)) {
            state.SkipWithError(renderer.error().c_str());
            return;
        }
        glFinish();
    }
    g_lowDrawCalls = renderer.stats().drawCalls;
    g_lowInstances = renderer.stats().instances;
    state.counters["draw calls"] = g_lowDrawCalls;
}
BENCHMARK(BM_TownFrameLowQuality)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame issued by hand: the draw list is taken once, every GL object made up front.
class BareFrame {
public:
    explicit BareFrame(const FramePlan& plan) : plan_(plan) {
        using namespace render_shaders;
        std::string error;
        scene_.Build("bare scene", kSceneVertex, kSceneFragment, &error);
        depth_.Build("bare depth", kDepthVertex, kDepthFragment, &error);
        glGenBuffers(1, &instances_);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.instances.size() * sizeof(Matrix4)),
                     nullptr, GL_DYNAMIC_DRAW);
        for (const auto* list : {&plan.shadowBatches, &plan.opaque, &plan.translucent})
            for (const DrawBatch& b : *list)
                if (!meshes_.count(b.mesh)) meshes_.emplace(b.mesh, GlMesh::Upload(*b.mesh));
        const Mesh* sphere = PrimitiveMesh(PrimitiveType::Sphere).get();
        if (!meshes_.count(sphere)) meshes_.emplace(sphere, GlMesh::Upload(*sphere));
        shadowMap_.Ensure(plan.shadowMapSize);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~BareFrame() {
        for (auto& [mesh, m] : meshes_) m.Release();
        glDeleteBuffers(1, &instances_);
        shadowMap_.Release();
    }

    void Draw() {
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(plan_.instances.size() * sizeof(Matrix4)),
                        plan_.instances.data());
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.framebuffer);
        glViewport(0, 0, plan_.shadowMapSize, plan_.shadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        depth_.Use();
        glUniformMatrix4fv(depth_.Uniform("uViewProjection"), 1, GL_FALSE, &plan_.lightViewProjection[0][0]);
        for (const DrawBatch& b : plan_.shadowBatches) Issue(b);
        glDisable(GL_POLYGON_OFFSET_FILL);

        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(plan_.clearColor.r, plan_.clearColor.g, plan_.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const Matrix4 viewProjection = plan_.projection * plan_.view;
        scene_.Use();
        glUniformMatrix4fv(scene_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glUniformMatrix4fv(scene_.Uniform("uLightViewProjection"), 1, GL_FALSE,
                           &plan_.lightViewProjection[0][0]);
        glUniform3f(scene_.Uniform("uLightDirection"), plan_.lightDirection.x, plan_.lightDirection.y,
                    plan_.lightDirection.z);
        glUniform3f(scene_.Uniform("uLightColor"), plan_.lightColor.r, plan_.lightColor.g,
                    plan_.lightColor.b);
        glUniform3f(scene_.Uniform("uAmbient"), plan_.ambientColor.r, plan_.ambientColor.g,
                    plan_.ambientColor.b);
        glUniform3f(scene_.Uniform("uReflection"), plan_.reflectionColor.r, plan_.reflectionColor.g,
                    plan_.reflectionColor.b);
        glUniform1f(scene_.Uniform("uReflectionStrength"), plan_.reflectionStrength);
        glUniform1i(scene_.Uniform("uShadows"), 1);
        glUniform1i(scene_.Uniform("uShadowMap"), 1);
        glUniform1f(scene_.Uniform("uShadowTexel"), 1.0f / static_cast<float>(plan_.shadowMapSize));
        glUniform1i(scene_.Uniform("uTextured"), 0);
        const GLint color = scene_.Uniform("uColor");
        if (plan_.sky) {
            const Color& c = plan_.sky->color;
            glUniform1i(scene_.Uniform("uUnlit"), 1);
            glUniform4f(color, c.r, c.g, c.b, c.a);
            glDepthMask(GL_FALSE);
            Issue({PrimitiveMesh(PrimitiveType::Sphere).get(), nullptr, plan_.skyInstance, 1});
            glDepthMask(GL_TRUE);
            glUniform1i(scene_.Uniform("uUnlit"), 0);
        }
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.texture);
        for (const DrawBatch& b : plan_.opaque) {
            glUniform4f(color, b.material->color.r, b.material->color.g, b.material->color.b,
                        b.material->color.a);
            Issue(b);
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawBatch& b : plan_.translucent) {
            glUniform4f(color, b.material->color.r, b.material->color.g, b.material->color.b,
                        b.material->color.a);
            Issue(b);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glFinish();
    }

private:
    void Issue(const DrawBatch& b) {
        const GlMesh& m = meshes_.at(b.mesh);
        m.Bind(instances_, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
    }

    const FramePlan& plan_;
    GlShader scene_, depth_;
    GLuint instances_ = 0;
    GlShadowMap shadowMap_;
    std::map<const Mesh*, GlMesh> meshes_;
};

void BM_BareGlFrame(benchmark::State& state) {
    const FramePlan plan = PlanFrame(*g_runtime, kWidth, kHeight, kQuality);
    BareFrame bare(plan);
    for (auto _ : state) bare.Draw();
    state.counters["draw calls"] = plan.DrawCalls();
}
BENCHMARK(BM_BareGlFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole windowed frame as the game runs it: one simulated step of the level (objective,
// countdown, the car settling), the 3D scene, the interface, the swap. Its rate is the game loop's
// frames per second on this renderer.
void BM_GameLoopFrame(benchmark::State& state) {
    g_window->SetVSync(0);
    WindowLoop loop(*g_window);
    zunk::GameDrawing drawing(loop);
    for (auto _ : state) {
        g_runtime->Step();
        loop.Draw();
        g_window->Swap();
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameLoopFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    WindowOptions options;
    options.title = "bench_render";
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.resizable = false;
    std::string error;
    auto window = Window::Open(options, &error);
    if (!window) {
        std::fprintf(stderr, "bench_render: no window: %s\n", error.c_str());
        return 1;
    }
    g_window = window.get();
    Log::SetConsoleLevel(LogLevel::Error);
    auto rt = LoadLevel0();
    g_runtime = rt.get();
    benchsupport::RecordingReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    const double engineNs = reporter.MedianNs("BM_EngineFrame/real_time");
    const double bareNs = reporter.MedianNs("BM_BareGlFrame/real_time");
    if (engineNs > 0 && bareNs > 0) {
        std::printf("level 0 at %dx%d: engine %.2f ms, bare GL with the same draws %.2f ms\n", kWidth,
                    kHeight, engineNs / 1e6, bareNs / 1e6);
        std::printf(
            "ratio engine / bare: %.3f (target <= 1.2); draw calls per frame: %d, %d of them shadows "
            "(target < 100)\n",
            engineNs / bareNs, g_drawCalls, g_shadowDrawCalls);
    }
    if (const double lowNs = reporter.MedianNs("BM_TownFrameLowQuality/real_time"); lowNs > 0)
        std::printf(
            "town (level 0) at the lowest quality: %.2f ms a frame (budget %.1f ms), %d draw calls, "
            "%d meshes drawn\n",
            lowNs / 1e6, kFrameBudgetMs, g_lowDrawCalls, g_lowInstances);
    if (const double loopNs = reporter.MedianNs("BM_GameLoopFrame/real_time"); loopNs > 0)
        std::printf(
            "whole game loop (step, scene, interface, swap): %.2f ms a frame, %.1f frames per second\n",
            loopNs / 1e6, 1e9 / loopNs);
    rt.reset();
    PlayerPrefs::Close();
    fs::remove_all(DataFolder());
    return 0;
}
