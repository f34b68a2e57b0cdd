// A player's way into a level, "MainMenu_TB" -> "LevelSelection" -> "Gameplay", headless at 1/60 s
// a frame:
//  - through the loader: each change by ZUNKApplication::LoadLevel, through the animated loading
//    scene, frames stepped until the target is the active scene and has run its first frame;
//  - direct: the same two scenes loaded straight with SceneManager::LoadScene and stepped one frame
//    each, so the same scenes are built and started without the loading scene in between.
// Each iteration starts on a freshly built "MainMenu_TB" (not timed).
//
// Prints the frames each change takes through the loader, the milliseconds of both ways and their
// ratio after the table; --benchmark_repetitions=N makes them the median of N runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "frame/ZUNKApplication.h"
#include "game/LaunchOptions.h"
#include "game/scenes/GameScenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "support/BenchStore.h"
#include "support/RecordingReporter.h"

namespace {

using namespace engine;

constexpr double kFrameSeconds = 1.0 / 60.0;
// A change that has not arrived after a minute of game time is stuck.
constexpr int kFrameLimit = 3600;
const char* const kWay[] = {"LevelSelection", "Gameplay"};

// Frames each change of the last run through the loader took.
int g_loaderFrames[2] = {0, 0};

// Process-start state on the main menu: the first level and car chosen, no class-wide leftovers.
// The store keeps what earlier runs wrote; the keys the way depends on are set again.
std::unique_ptr<Runtime> StartOnMainMenu() {
    TypeRegistry::ResetClassState();
    Time::SetTimeScale(1.0f);
    PlayerPrefs::SetInt("SelectedLevel", 0);
    PlayerPrefs::SetInt("SelectedVehicleNum", 0);
    PlayerPrefs::SetInt("UnlockedLevelsCount", 1);
    PlayerPrefs::SetInt("TotalLevels", 10);
    zunk::LaunchOptions options;
    options.headless = true;
    zunk::LaunchOptions::SetCurrent(options);
    auto rt = std::make_unique<Runtime>();
    rt->SetFrameSeconds(kFrameSeconds);
    SceneManager::LoadScene("MainMenu_TB");
    rt->Step();
    return rt;
}

// The level was really set up: the chosen car is in it.
bool LevelIsUp() {
    return GameObject::FindWithTag("Player") != nullptr;
}

// Steps until `scene` is active and has had its first frame; the frames it took, or -1.
int StepUntil(Runtime& rt, const std::string& scene) {
    for (int frames = 1; frames <= kFrameLimit; ++frames) {
        rt.Step();
        if (SceneManager::GetActiveSceneName() == scene) return frames;
    }
    return -1;
}

// Times `way` (the two changes, from a fresh main menu) once per iteration; true when every run
// ended in a level with its player car.
template <class Way>
bool TimeTheWay(benchmark::State& state, Way way) {
    bool levelUp = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = StartOnMainMenu();
        state.ResumeTiming();

        way(*rt);

        state.PauseTiming();
        levelUp = levelUp && SceneManager::GetActiveSceneName() == "Gameplay" && LevelIsUp();
        rt.reset();
        state.ResumeTiming();
    }
    return levelUp;
}

void BM_ThroughLoader(benchmark::State& state) {
    const bool arrived = TimeTheWay(state, [](Runtime& rt) {
        for (int i = 0; i < 2; ++i) {
            zunk::ZUNKApplication::LoadLevel(kWay[i]);
            g_loaderFrames[i] = StepUntil(rt, kWay[i]);
        }
    });
    state.counters["frames"] = g_loaderFrames[0] + g_loaderFrames[1];
    if (!arrived) state.SkipWithError("a scene change never arrived, or the level has no player car");
}
BENCHMARK(BM_ThroughLoader)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Direct(benchmark::State& state) {
    const bool arrived = TimeTheWay(state, [](Runtime& rt) {
        for (const char* scene : kWay) {
            SceneManager::LoadScene(scene);
            rt.Step();
        }
    });
    state.counters["frames"] = 2;
    if (!arrived) state.SkipWithError("a direct load did not arrive, or the level has no player car");
}
BENCHMARK(BM_Direct)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Error);
    zunk::RegisterGameScenes();
    benchsupport::RecordingReporter reporter;
    {
        benchsupport::BenchStore store("scene-flow");
        if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    }

    const double loader = reporter.MedianNs("BM_ThroughLoader/real_time");
    const double direct = reporter.MedianNs("BM_Direct/real_time");
    if (loader <= 0 || direct <= 0) return 0;
    std::printf("MainMenu_TB -> LevelSelection: %d frames (%.2f s of game time) through the loader\n",
                g_loaderFrames[0], g_loaderFrames[0] * kFrameSeconds);
    std::printf("LevelSelection -> Gameplay: %d frames (%.2f s of game time) through the loader\n",
                g_loaderFrames[1], g_loaderFrames[1] * kFrameSeconds);
    std::printf("both changes: through the loader %.2f ms, direct (2 frames) %.2f ms, ratio %.2f\n",
                loader / 1e6, direct / 1e6, loader / direct);
    return 0;
}
