// A frame of the main menu in the player's colour theme (the selector and an applier on every
// button, text and ground) against a frame of the same menu with the theme's components taken
// off, so the same widgets are updated, laid out and tinted.
//
// Prints the appliers, the two frame times and their ratio after the table, and how often a still
// themed menu changed the store: never, or every applier reads the theme again each frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/scenes/SceneBuilders.h"
#include "menus/UI_ColorApply.h"
#include "menus/UI_ColorSelector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "support/BenchStore.h"
#include "support/RecordingReporter.h"

namespace {

using namespace engine;

std::size_t g_appliers = 0;
double g_storeChangesPerFrame = -1.0;

struct Menu {
    Runtime rt;
    explicit Menu(bool themed) {
        zunk::scenes::BuildMainMenu();
        if (!themed) {
            std::vector<Object*> theme;
            rt.ForEachObject([&](GameObject& go) {
                if (auto* apply = go.GetComponent<zunk::UI_ColorApply>()) theme.push_back(apply);
                if (auto* selector = go.GetComponent<zunk::UI_ColorSelector>()) theme.push_back(selector);
            });
            for (Object* component : theme) Destroy(component);
        }
        rt.Step();
        std::size_t appliers = 0;
        rt.ForEachObject(
            [&](GameObject& go) { appliers += go.GetComponent<zunk::UI_ColorApply>() != nullptr; });
        if (themed) g_appliers = appliers;
    }
};

void BM_ThemedMenuFrame(benchmark::State& state) {
    Menu menu(true);
    const std::uint64_t before = PlayerPrefs::Revision();
    for (auto _ : state) menu.rt.Step();
    g_storeChangesPerFrame =
        static_cast<double>(PlayerPrefs::Revision() - before) / static_cast<double>(state.iterations());
    state.counters["appliers"] = static_cast<double>(g_appliers);
    state.counters["store changes/frame"] = g_storeChangesPerFrame;
}
BENCHMARK(BM_ThemedMenuFrame);

void BM_PlainMenuFrame(benchmark::State& state) {
    Menu menu(false);
    for (auto _ : state) menu.rt.Step();
}
BENCHMARK(BM_PlainMenuFrame);

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Error);
    benchsupport::RecordingReporter reporter;
    {
        benchsupport::BenchStore store("theme");
        if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    }

    const double themed = reporter.MedianNs("BM_ThemedMenuFrame");
    const double plain = reporter.MedianNs("BM_PlainMenuFrame");
    if (themed > 0 && plain > 0)
        std::printf("main menu frame: %zu appliers; themed %.2f us, plain %.2f us, ratio %.2f\n", g_appliers,
                    themed / 1e3, plain / 1e3, themed / plain);
    if (g_storeChangesPerFrame >= 0)
        std::printf("store changes per still themed frame: %.3f (0: the appliers skip the store)\n",
                    g_storeChangesPerFrame);
    return 0;
}
