// A level played headless in the real "Gameplay" scene (level 0, vehicle 0, the autopilot at the
// wheel), 7,200 frames at 1/60 s, against stepping the same Bullet world bare for as many physics
// steps as the level took:
//  - completed: the level as shipped: objective, countdown, the drive, the completion and then its
//    outcome screen, where the time scale drops and physics nearly stops;
//  - driving:   the same scene with the autopilot's course turned into a loop round the harbour's
//    quay, clear of the level's zones and obstacles, so the car drives for all 7,200 frames
//    (6,000 fixed steps);
//  - town:      the longest mission through the town (by its course), completed the same way, with
//    the whole town's static colliders, parked cars and cones in the world.
// The level side is the engine's whole frame: scripts, UI, the autopilot choosing its commands, the
// car's fixed update and the physics layer around Bullet's step. The bare side holds the very same
// Bullet world (bodies, colliders, joints) and only does what Bullet and the car's physics need:
// before each step it drives a raycast vehicle on the chassis' Bullet body with the same wheel
// raycaster, drive forces and steering as the engine's car, fed the command the autopilot gave in
// that step of the level run (neutral in steps without one). So each ratio is the engine's own
// overhead over the physics it drives.
//
// Prints the ratios and the headless frames per second after the table; --benchmark_repetitions=N
// makes them the median of N runs, taken in random interleaved order.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdvertisementHandler.h"
#include "game/LaunchOptions.h"
#include "game/content/LevelReader.h"
#include "game/scenes/GameScenes.h"
#include "level/GameController.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleManager.h"
#include "support/BareCar.h"
#include "support/GameplayRun.h"
#include "support/RecordingReporter.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr int kLevelFrames = 7200;
constexpr double kFrameSeconds = 1.0 / 60.0;
enum Variant { kCompleted = 0, kDriving = 1, kTown = 2 };
constexpr int kVariants = 3;

// Physics steps the last level run of each variant took; its bare baseline steps as many.
long long g_levelSteps[kVariants] = {0, 0, 0};
// The autopilot's command in each of those steps (by step from the start), for the bare car.
std::vector<std::optional<vehicle::DriveCommand>> g_levelCommands[kVariants];

// The town mission with the longest course, found by its record so a renumbering keeps it.
int LongestTownLevel() {
    zunk::content::Problems problems;
    const auto levels =
        zunk::content::ReadLevelsFile(Application::dataPath() / zunk::content::kLevelsFile, problems);
    int best = 0;
    float bestM = -1.0f;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The other kinds played in the town (checkpoint runs, races, chases, derbies) are not missions.
        const auto& level = levels[i];
        if (!level.inTown || !level.checkpoints.empty() || level.race || level.chase || level.derby) continue;
        float lengthM = 0.0f;
        const auto& course = levels[i].waypointsM;
        for (std::size_t k = 1; k < course.size(); ++k) lengthM += glm::distance(course[k - 1], course[k]);
        if (lengthM > bestM) {
            bestM = lengthM;
            best = static_cast<int>(i);
        }
    }
    return best;
}

fs::path DataFolder() {
    return fs::temp_directory_path() / ("zunk-bench-level-" + std::to_string(::getpid()));
}

// Loads the scene (it is built at the start of the first frame) and, for the driving variant, bends
// the autopilot's course into a loop on the quay beside the start, away from the zones and obstacles.
std::unique_ptr<Runtime> LoadGameplay(Variant variant) {
    benchsupport::GameplayChoice choice;
    if (variant == kTown) choice.level = LongestTownLevel();
    auto rt = benchsupport::LoadGameplayHeadless(DataFolder(), choice, kFrameSeconds);
    if (variant == kDriving) {
        vehicle::CarController* car = vehicle::VehicleManager::ActiveVehicle();
        auto* driver = car ? car->GetComponent<vehicle::AIDriver>() : nullptr;
        const Vector3 loop[] = {{70, 0, -20},  {235, 0, -20}, {250, 0, -25}, {254, 0, -33},
                                {245, 0, -41}, {70, 0, -41},  {55, 0, -36},  {55, 0, -25}};
        constexpr std::size_t kLoop = std::size(loop);
        if (driver && driver->waypoints.size() >= kLoop) {
            for (std::size_t i = 0; i < kLoop; ++i) driver->waypoints[i]->SetLocalPosition(loop[i]);
            driver->waypoints.resize(kLoop);
            driver->currentWaypoint = 1;
            driver->loop = true;
        }
        // The level's own clock would run out long before the 120 s of the loop.
        if (auto* controller = FindObjectOfType<zunk::GameController>()) {
            for (zunk::LevelInfo& info : controller->levelsInfo) info.timeLimitS = 600.0f;
            controller->selectedLevelInfo.timeLimitS = 600.0f;
        }
    }
    // The 7,200 frames take 14 ms here, not 120 s: the sync a real run has long finished.
    benchsupport::WaitForPrefsSync();
    return rt;
}

struct LevelRun {
    bool completed = false;
    float speed = 0.0f;  // km/h at the end
};

// One level run: the frames are timed into `timed` when given. Keeps the physics steps it took
// and the autopilot's command in each for the bare baseline.
LevelRun RunLevel(Variant variant, benchmark::State* timed) {
    auto rt = LoadGameplay(variant);
    const long long before = physics::PhysicsWorld::Get().stepCount();
    vehicle::CarController* driven = vehicle::VehicleManager::ActiveVehicle();
    auto* recorder = driven ? driven->gameObject().AddComponent<benchsupport::CommandRecorder>() : nullptr;
    if (timed) timed->ResumeTiming();

    rt->RunFrames(kLevelFrames);

    if (timed) timed->PauseTiming();
    g_levelSteps[variant] = physics::PhysicsWorld::Get().stepCount() - before;
    g_levelCommands[variant].assign(static_cast<std::size_t>(g_levelSteps[variant]), std::nullopt);
    if (recorder)
        for (const auto& entry : recorder->entries)
            if (entry.step >= before && entry.step - before < g_levelSteps[variant])
                g_levelCommands[variant][static_cast<std::size_t>(entry.step - before)] = entry.command;
    LevelRun run;
    run.completed = PlayerPrefs::GetInt("TotalCoins", 0) == 300;
    vehicle::CarController* car = vehicle::VehicleManager::ActiveVehicle();
    run.speed = car ? car->speed : -1.0f;
    rt.reset();
    return run;
}

void BM_LevelFrames(benchmark::State& state) {
    const auto variant = static_cast<Variant>(state.range(0));
    LevelRun run;
    for (auto _ : state) {
        state.PauseTiming();
        run = RunLevel(variant, &state);
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(g_levelSteps[variant]);
    state.counters["km/h"] = run.speed;
    if (variant == kCompleted && !run.completed)
        state.SkipWithError("the autopilot did not complete level 0");
    if (variant == kTown && !run.completed)
        state.SkipWithError("the autopilot did not complete the town mission");
    if (variant == kDriving && (run.completed || run.speed < 5.0f))
        state.SkipWithError("the car is not driving its loop");
}
BENCHMARK(BM_LevelFrames)->ArgName("driving")->Arg(kCompleted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareBulletSteps(benchmark::State& state) {
    const auto variant = static_cast<Variant>(state.range(0));
    // Run first (or alone), it takes its steps and commands from a level run of its own, untimed.
    if (g_levelSteps[variant] == 0) RunLevel(variant, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = LoadGameplay(variant);
        rt->RunFrames(2);  // every body and joint is in the world
        btDiscreteDynamicsWorld& world = physics::PhysicsWorld::Get().dynamicsWorld();
        std::unique_ptr<benchsupport::BareCar> bareCar;
        if (vehicle::CarController* car = vehicle::VehicleManager::ActiveVehicle()) {
            if (btRigidBody* chassis =
                    physics::PhysicsWorld::Get().NativeBody(*car->GetComponent<Rigidbody>()))
                bareCar = std::make_unique<benchsupport::BareCar>(*car, *chassis);
        }
        const long long steps = g_levelSteps[variant];
        const auto& commands = g_levelCommands[variant];
        state.ResumeTiming();

        for (long long i = 0; i < steps; ++i) {
            if (bareCar)
                bareCar->Drive(world, commands[static_cast<std::size_t>(i)].value_or(vehicle::DriveCommand{}),
                               Time::kFixedDeltaTime);
            world.stepSimulation(Time::kFixedDeltaTime, 0);
        }
        benchmark::ClobberMemory();

        state.PauseTiming();
        bareCar.reset();
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(g_levelSteps[variant]);
}
BENCHMARK(BM_BareBulletSteps)
    ->ArgName("driving")
    ->Arg(kCompleted)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LevelFrames)->ArgName("driving")->Arg(kDriving)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareBulletSteps)
    ->ArgName("driving")
    ->Arg(kDriving)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LevelFrames)->ArgName("driving")->Arg(kTown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareBulletSteps)->ArgName("driving")->Arg(kTown)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Error);
    zunk::RegisterGameScenes();
    // The repetitions of the four run in random order unless asked otherwise, so a change in the
    // load of a shared machine falls on the level and its baseline alike.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
        }))
        args.push_back(interleave.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchsupport::RecordingReporter reporter;
    if (!benchsupport::RunBenchmarks(count, args.data(), reporter)) return 1;
    PlayerPrefs::Close();
    fs::remove_all(DataFolder());

    const char* names[] = {"completed", "driving", "town"};
    for (int v = kCompleted; v <= kTown; ++v) {
        const std::string arg = "/driving:" + std::to_string(v) + "/real_time";
        const double level = reporter.MedianNs("BM_LevelFrames" + arg);
        const double bare = reporter.MedianNs("BM_BareBulletSteps" + arg);
        if (level <= 0 || bare <= 0) continue;
        std::printf("%-9s level: %d frames, %lld physics steps, %.1f ms; bare Bullet, same steps: %.1f ms\n",
                    names[v], kLevelFrames, g_levelSteps[v], level / 1e6, bare / 1e6);
        std::printf("%-9s ratio level / bare: %.3f (target <= 1.3); headless frames per second: %.0f\n",
                    names[v], level / bare, kLevelFrames / (level / 1e9));
    }
    return 0;
}
