// Preference reads against a bare hash map, and the cost of committing a frame of writes on a real
// file (PlayerPrefs as configured, and the database layer at both synchronous levels).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsDatabase.h"
#include "platform/services/Log.h"

#include "support/RecordingReporter.h"

namespace {

constexpr int kStoredKeys = 256;  // a generous game's worth of preferences
constexpr int kFrameWrites = 1000;

std::vector<std::string> Keys(int count, const char* prefix) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(std::string(prefix) + std::to_string(i));
    return keys;
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zunk-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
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
    const std::string key = keys[kStoredKeys / 2];
    for (auto _ : state) {
        auto it = map.find(key);
        int value = it != map.end() ? it->second : 0;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_BareMapLookup);

void BM_PrefsGetInt(benchmark::State& state) {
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

// One frame: 1,000 distinct keys get new values, then the frame is committed.
void BM_PrefsCommitFrame(benchmark::State& state) {
    TempFolder folder;
    engine::PlayerPrefs::ResetForTests();
    engine::PlayerPrefs::Open(folder.path() / "prefs.db");
    if (!engine::PlayerPrefs::IsOpen()) {
        state.SkipWithError("could not open the preference file");
        return;
    }
    auto keys = Keys(kFrameWrites, "mission.progress.");
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kFrameWrites; ++i) engine::PlayerPrefs::SetInt(keys[i], frame * kFrameWrites + i);
        engine::PlayerPrefs::CommitFrame();
    }
    if (engine::PlayerPrefs::PendingWrites() != 0) state.SkipWithError("a commit failed");
    engine::PlayerPrefs::ResetForTests();
}
BENCHMARK(BM_PrefsCommitFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The database layer alone, Arg 1 = synchronous FULL, 0 = NORMAL.
void BM_DatabaseCommit(benchmark::State& state) {
    TempFolder folder;
    engine::PrefsDatabase db;
    auto sync = state.range(0) ? engine::PrefsDatabase::Sync::Full : engine::PrefsDatabase::Sync::Normal;
    std::vector<std::pair<std::string, engine::PrefValue>> rows;
    if (db.Open(folder.path() / "prefs.db", sync, rows) != engine::PrefsDatabase::Status::Ok) {
        state.SkipWithError("could not open the preference file");
        return;
    }
    auto keys = Keys(kFrameWrites, "mission.progress.");
    std::vector<engine::PrefValue> values(kFrameWrites);
    std::vector<engine::PrefWrite> writes;
    for (int i = 0; i < kFrameWrites; ++i) writes.push_back({keys[i], &values[i]});
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kFrameWrites; ++i) values[i] = frame * kFrameWrites + i;
        if (!db.Commit(writes)) {
            state.SkipWithError(db.LastError().c_str());
            break;
        }
    }
}
BENCHMARK(BM_DatabaseCommit)->ArgName("full")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
    double frame = reporter.MedianNs("BM_PrefsCommitFrame/real_time");
    if (frame > 0)
        std::printf("frame of 1,000 writes + CommitFrame: %.3f ms (target <= 2 ms)\n", frame / 1e6);
    double full = reporter.MedianNs("BM_DatabaseCommit/full:1/real_time");
    double normal = reporter.MedianNs("BM_DatabaseCommit/full:0/real_time");
    if (full > 0 && normal > 0)
        std::printf("database commit of 1,000 writes: synchronous FULL %.3f ms, NORMAL %.3f ms\n", full / 1e6,
                    normal / 1e6);
    return 0;
}
