// Preference reads against a bare hash map, and what a frame of writes costs the frame on a real
// file, against the same writes into a bare hash map and the synchronous=FULL commit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsDatabase.h"
#include "platform/services/Log.h"

#include "support/RecordingReporter.h"

namespace {

constexpr int kStoredKeys = 256;  // a generous game's worth of preferences

// Key i ends in the number i, so the keys are distinct but not in text order: "10" sorts before
// "2".
std::vector<std::string> Keys(int count, const char* prefix) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(std::string(prefix) + std::to_string(i));
    return keys;
}

// Owns a fresh folder for the life of one benchmark. If it can't be created the path stays empty
// and the destructor removes nothing.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, and
        // `pattern` then holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "zunk-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_BareMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    auto keys = Keys(kStoredKeys, "garage.vehicle.owned.");
    for (int i = 0; i < kStoredKeys; ++i) map.emplace(keys[i], i);
    // Key 128 of 256, which is always present, so this times a hit. BM_PrefsGetInt asks for the
    // same key among the same ones.
    const std::string key = keys[kStoredKeys / 2];
    for (auto _ : state) {
        auto it = map.find(key);
        int value = it != map.end() ? it->second : 0;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_BareMapLookup);

void BM_PrefsGetInt(benchmark::State& state) {
    // PlayerPrefs is shared by the whole process, so it is reset before and after to keep one
    // benchmark's keys out of the next.
    engine::PlayerPrefs::ResetForTests();
    auto keys = Keys(kStoredKeys, "garage.vehicle.owned.");
    for (int i = 0; i < kStoredKeys; ++i) engine::PlayerPrefs::SetInt(keys[i], i);
    const std::string key = keys[kStoredKeys / 2];
    for (auto _ : state) {
        int value = engine::PlayerPrefs::GetInt(key);
        benchmark::DoNotOptimize(value);
    }
    engine::PlayerPrefs::ResetForTests();
}
BENCHMARK(BM_PrefsGetInt);

// A frame of preference writes, as the frame pays for it: Arg writes to distinct keys, then the
// end-of-frame commit. The sync thread runs at its usual interval meanwhile.
void BM_PrefsFrame(benchmark::State& state) {
    TempFolder folder;
    engine::PlayerPrefs::ResetForTests();
    engine::PlayerPrefs::Open(folder.path() / "prefs.db");
    if (!engine::PlayerPrefs::IsOpen()) {
        state.SkipWithError("could not open the preference file");
        return;
    }
    const int writes = static_cast<int>(state.range(0));
    auto keys = Keys(writes, "mission.progress.");
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // The values differ from one frame to the next, so no write repeats what is stored: with
        // 10 writes, frame 1 stores 10 to 19 and frame 2 stores 20 to 29.
        for (int i = 0; i < writes; ++i) engine::PlayerPrefs::SetInt(keys[i], frame * writes + i);
        engine::PlayerPrefs::CommitFrame();
    }
    // Checked once after the loop: writes still pending after the last commit mean the figure
    // doesn't stand for saved data.
    if (engine::PlayerPrefs::PendingWrites() != 0) state.SkipWithError("a commit failed");
    engine::PlayerPrefs::ResetForTests();
}
// Wall time is used because CPU time would leave out any waiting on the disk. It also adds
// "/real_time" to the names main looks up.
BENCHMARK(BM_PrefsFrame)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: the same writes into a bare hash map, nothing saved.
void BM_BareMapFrame(benchmark::State& state) {
    const int writes = static_cast<int>(state.range(0));
    auto keys = Keys(writes, "mission.progress.");
    std::unordered_map<std::string, engine::PrefValue> map;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // The first frame inserts the keys and later ones only overwrite, so the figure is mostly
        // lookups and assignments.
        for (int i = 0; i < writes; ++i) map[keys[i]] = frame * writes + i;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareMapFrame)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: the same writes committed the way every frame did before, synchronous=FULL, which
// syncs the WAL inside the commit.
void BM_FullSyncCommit(benchmark::State& state) {
    // Declared before `db` so that it is destroyed after it, and the folder goes only once the
    // database object is gone.
    TempFolder folder;
    engine::PrefsDatabase db;
    std::vector<std::pair<std::string, engine::PrefValue>> rows;
    if (db.Open(folder.path() / "prefs.db", engine::PrefsDatabase::Sync::Full, rows) !=
        engine::PrefsDatabase::Status::Ok) {
        state.SkipWithError("could not open the preference file");
        return;
    }
    const int writes = static_cast<int>(state.range(0));
    auto keys = Keys(writes, "mission.progress.");
    // Sized up front and never resized, because the batch keeps pointers to these elements.
    std::vector<engine::PrefValue> values(writes);
    std::vector<engine::PrefWrite> batch;
    for (int i = 0; i < writes; ++i) batch.push_back({keys[i], &values[i]});
    // Sorting once, outside the timing, moves each key together with its pointer, so values[i]
    // still belongs to keys[i] and the loop can refill the values without touching the batch.
    std::sort(batch.begin(), batch.end(),
              [](const engine::PrefWrite& a, const engine::PrefWrite& b) { return a.key < b.key; });
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < writes; ++i) values[i] = frame * writes + i;
        if (!db.Commit(batch)) {
            state.SkipWithError(db.LastError().c_str());
            break;
        }
    }
}
BENCHMARK(BM_FullSyncCommit)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

using benchsupport::RecordingReporter;

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    RecordingReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;

    double map = reporter.MedianNs("BM_BareMapLookup"), prefs = reporter.MedianNs("BM_PrefsGetInt");
    if (map > 0 && prefs > 0)
        std::printf("read: GetInt %.1f ns, bare unordered_map %.1f ns, ratio %.2f (target <= 1.5)\n", prefs,
                    map, prefs / map);
    for (const char* writes : {"10", "1000"}) {
        // Rebuilds the suffix the library gives each run, as in "BM_PrefsFrame/10/real_time".
        const std::string arg = std::string("/") + writes + "/real_time";
        double frame = reporter.MedianNs("BM_PrefsFrame" + arg);
        double bare = reporter.MedianNs("BM_BareMapFrame" + arg);
        double full = reporter.MedianNs("BM_FullSyncCommit" + arg);
        // A size lacking any of its three medians is passed over, which also keeps the divisors
        // below above zero.
        if (frame <= 0 || bare <= 0 || full <= 0) continue;
        // Medians are in nanoseconds, so 1e3 turns them into microseconds. The target is only
        // printed, for the 10-write frame; missing it doesn't change the exit code.
        std::printf(
            "frame of %s writes: PlayerPrefs %.1f us; bare hash map %.2f us (ratio %.1f); synchronous=FULL "
            "commit %.1f us (ratio %.3f)%s\n",
            writes, frame / 1e3, bare / 1e3, frame / bare, full / 1e3, frame / full,
            std::string(writes) == "10" ? "; target <= 50 us" : "");
    }
    return 0;
}
