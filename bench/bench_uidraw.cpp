// Building the draw list of the main menu for a 1920×1080 window (walking the canvas, laying out
// its labels with cached glyphs, mapping every quad into the window), against a flat loop that
// maps the very same quads, already in canvas space, into the same vertex buffer.
//
// Prints the ratio, the quads and the draw calls the menu takes after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "game/scenes/SceneBuilders.h"
#include "platform/core/EngineReset.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/ui/CanvasViewport.h"
#include "platform/uidraw/UiDrawList.h"
#include "support/BenchStore.h"
#include "support/RecordingReporter.h"

namespace {

using namespace engine;

constexpr float kWidth = 1920, kHeight = 1080;

// One quad as the flat loop gets it: canvas rectangle, texture rectangle, colour, texture.
struct FlatQuad {
    Rect rect;
    float u0, v0, u1, v1;
    std::uint8_t r, g, b, a;
    UiTexture texture;
};

struct Menu {
    Runtime rt;
    Menu() {
        zunk::scenes::BuildMainMenu();
        rt.Step();
    }
};

// The menu's quads in canvas space: built once at the reference size, where a window pixel is a
// canvas unit with y flipped.
std::vector<FlatQuad> MenuQuads(const Runtime& rt, std::size_t& batches) {
    UiDrawList list;
    list.Build(rt, 1280, 720);
    batches = list.batches().size();
    std::vector<FlatQuad> quads;
    for (const UiBatch& batch : list.batches())
        for (std::uint32_t i = batch.first; i + 5 < batch.first + batch.count; i += 6) {
            const UiVertex& ll = list.vertices()[i];
            const UiVertex& ur = list.vertices()[i + 2];
            quads.push_back(FlatQuad{Rect{ll.x, 720 - ll.y, ur.x - ll.x, ll.y - ur.y}, ll.u, ur.v, ur.u, ll.v,
                                     ll.r, ll.g, ll.b, ll.a, batch.texture});
        }
    return quads;
}

std::size_t g_quads = 0, g_batches = 0;

void BM_MainMenuDrawList(benchmark::State& state) {
    Menu menu;
    UiDrawList list;
    for (auto _ : state) {
        list.Build(menu.rt, kWidth, kHeight);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    g_quads = list.vertices().size() / 6;
    g_batches = list.batches().size();
    state.counters["quads"] = static_cast<double>(g_quads);
    state.counters["draws"] = static_cast<double>(g_batches);
}
BENCHMARK(BM_MainMenuDrawList);

void BM_FlatQuadLoop(benchmark::State& state) {
    Menu menu;
    std::size_t batchCount = 0;
    const std::vector<FlatQuad> quads = MenuQuads(menu.rt, batchCount);
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    for (auto _ : state) {
        vertices.clear();
        batches.clear();
        const CanvasViewport viewport = CanvasViewport::Fit({1280, 720}, kWidth, kHeight);
        for (const FlatQuad& q : quads) {
            if (batches.empty() || !(batches.back().texture == q.texture))
                batches.push_back(UiBatch{q.texture, static_cast<std::uint32_t>(vertices.size()), 0});
            batches.back().count += 6;
            auto corner = [&](Vector2 p, float u, float v) {
                const Vector2 w = viewport.CanvasToWindow(p);
                return UiVertex{w.x, w.y, u, v, q.r, q.g, q.b, q.a};
            };
            const UiVertex ll = corner(q.rect.min(), q.u0, q.v1);
            const UiVertex lr = corner({q.rect.xMax(), q.rect.yMin()}, q.u1, q.v1);
            const UiVertex ur = corner(q.rect.max(), q.u1, q.v0);
            const UiVertex ul = corner({q.rect.xMin(), q.rect.yMax()}, q.u0, q.v0);
            vertices.insert(vertices.end(), {ll, lr, ur, ll, ur, ul});
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_FlatQuadLoop);

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Error);
    benchsupport::RecordingReporter reporter;
    {
        benchsupport::BenchStore store("uidraw");
        if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    }

    const double menu = reporter.MedianNs("BM_MainMenuDrawList");
    const double flat = reporter.MedianNs("BM_FlatQuadLoop");
    if (menu > 0 && flat > 0)
        std::printf(
            "main menu at 1920x1080: %zu quads in %zu draw calls; draw list %.1f us, flat loop %.1f us, "
            "ratio %.2f\n",
            g_quads, g_batches, menu / 1e3, flat / 1e3, menu / flat);
    return 0;
}
