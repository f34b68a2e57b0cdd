// The derby arena played headless in the real "Gameplay" scene: the player's car at the autopilot
// and five opponents, every one an AI driver ramming the nearest other car, for 7,200 frames at
// 1/60 s, against stepping the same Bullet world bare for as many physics steps. Nobody is wrecked
// (the health is set out of reach), so all six cars drive and collide for the whole run.
// The derby side is the engine's whole frame: scripts, UI, six AI drivers choosing their
// commands and targets, the cars' fixed updates, the joints' break reports and the physics layer
// around Bullet's step. The bare side holds the very same Bullet world and drives a raycast
// vehicle on each chassis with the command that car's driver gave in that step of the derby run.
//
// Prints the ratio and the headless frames per second after the table; --benchmark_repetitions=N
// makes them the median of N runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "derby/ChaseDamageManager.h"
#include "game/content/LevelReader.h"
#include "game/scenes/ContentBuilders.h"
#include "game/scenes/GameScenes.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleManager.h"
#include "support/BareCar.h"
#include "support/GameplayRun.h"
#include "support/RecordingReporter.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr int kFrames = 7200;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kOpponents = 5;

long long g_steps = 0;
// Each car's command per step of the last derby run (by step from the start).
std::vector<std::vector<std::optional<vehicle::DriveCommand>>> g_commands;
int g_derbyLevel = -1;

fs::path DataFolder() {
    return fs::temp_directory_path() / ("zunk-bench-derby-" + std::to_string(::getpid()));
}

int DerbyLevel() {
    zunk::content::Problems problems;
    const auto levels =
        zunk::content::ReadLevelsFile(Application::dataPath() / zunk::content::kLevelsFile, problems);
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].derby) return static_cast<int>(i);
    return -1;
}

// Every car of the arena, the player's first.
std::vector<vehicle::CarController*> Cars() {
    std::vector<vehicle::CarController*> cars;
    if (vehicle::CarController* player = vehicle::VehicleManager::ActiveVehicle()) cars.push_back(player);
    for (GameObject* opponent : GameObject::FindGameObjectsWithTag(zunk::scenes::kOpponentTag))
        if (auto* car = opponent->GetComponent<vehicle::CarController>()) cars.push_back(car);
    return cars;
}

std::unique_ptr<Runtime> LoadDerby() {
    benchsupport::GameplayChoice choice;
    choice.level = g_derbyLevel;
    choice.totalLevels = g_derbyLevel + 1;
    choice.prefs = [] { PlayerPrefs::SetInt("OpponentsNum", kOpponents); };
    auto rt = benchsupport::LoadGameplayHeadless(DataFolder(), choice, kFrameSeconds);
    rt->Step();  // the controller has kept the chosen vehicle and removed the others
    for (vehicle::CarController* car : Cars())
        if (auto* health = car->GetComponent<zunk::ChaseDamageManager>()) health->totalHealthValue = INT_MAX;
    benchsupport::WaitForPrefsSync();
    return rt;
}

void BM_DerbyFrames(benchmark::State& state) {
    std::size_t carCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = LoadDerby();
        const long long before = physics::PhysicsWorld::Get().stepCount();
        std::vector<benchsupport::CommandRecorder*> recorders;
        const std::vector<vehicle::CarController*> cars = Cars();
        carCount = cars.size();
        for (vehicle::CarController* car : cars)
            recorders.push_back(car->gameObject().AddComponent<benchsupport::CommandRecorder>());
        state.ResumeTiming();

        rt->RunFrames(kFrames);

        state.PauseTiming();
        g_steps = physics::PhysicsWorld::Get().stepCount() - before;
        g_commands.assign(recorders.size(), {});
        for (std::size_t c = 0; c < recorders.size(); ++c) {
            g_commands[c].assign(static_cast<std::size_t>(g_steps), std::nullopt);
            for (const auto& entry : recorders[c]->entries)
                if (entry.step >= before && entry.step - before < g_steps)
                    g_commands[c][static_cast<std::size_t>(entry.step - before)] = entry.command;
        }
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(g_steps);
    state.counters["cars"] = static_cast<double>(carCount);
    if (carCount != 1 + kOpponents) state.SkipWithError("the arena does not hold six cars");
}
BENCHMARK(BM_DerbyFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareBulletSteps(benchmark::State& state) {
    if (g_steps == 0) {
        state.SkipWithError("the derby benchmark did not run first, so the step count is unknown");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = LoadDerby();
        rt->RunFrames(2);  // every body and joint is in the world
        btDiscreteDynamicsWorld& world = physics::PhysicsWorld::Get().dynamicsWorld();
        std::vector<std::unique_ptr<benchsupport::BareCar>> bareCars;
        for (vehicle::CarController* car : Cars())
            if (btRigidBody* chassis =
                    physics::PhysicsWorld::Get().NativeBody(*car->GetComponent<Rigidbody>()))
                bareCars.push_back(std::make_unique<benchsupport::BareCar>(*car, *chassis));
        state.ResumeTiming();

        for (long long i = 0; i < g_steps; ++i) {
            for (std::size_t c = 0; c < bareCars.size() && c < g_commands.size(); ++c)
                bareCars[c]->Drive(
                    world, g_commands[c][static_cast<std::size_t>(i)].value_or(vehicle::DriveCommand{}),
                    Time::kFixedDeltaTime);
            world.stepSimulation(Time::kFixedDeltaTime, 0);
        }
        benchmark::ClobberMemory();

        state.PauseTiming();
        bareCars.clear();
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(g_steps);
}
BENCHMARK(BM_BareBulletSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Error);
    zunk::RegisterGameScenes();
    g_derbyLevel = DerbyLevel();
    if (g_derbyLevel < 0) {
        std::fprintf(stderr, "bench_derby: the shipped levels hold no derby\n");
        return 1;
    }
    benchsupport::RecordingReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    PlayerPrefs::Close();
    fs::remove_all(DataFolder());

    const double derby = reporter.MedianNs("BM_DerbyFrames/real_time");
    const double bare = reporter.MedianNs("BM_BareBulletSteps/real_time");
    if (derby > 0 && bare > 0) {
        std::printf(
            "derby: %d frames, %lld physics steps, 6 cars, %.1f ms; bare Bullet, same steps: %.1f ms\n",
            kFrames, g_steps, derby / 1e6, bare / 1e6);
        std::printf("derby ratio derby / bare: %.3f (target <= 1.3); headless frames per second: %.0f\n",
                    derby / bare, kFrames / (derby / 1e9));
    }
    return 0;
}
