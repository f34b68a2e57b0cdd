// One ad choice for an app event (AdvertisementHandler::GetAdTypeToShowAtAdEvent) against the
// skip counter's preference write that every such call makes: the choice may cost at most 1 us
// beyond that write. Also the draw alone, for an event that skips nothing (no write at all).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ads/AdvertisementHandler.h"
#include "frame/ZUNKSettings.h"
#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

#include "support/RecordingReporter.h"

namespace {

constexpr const char* kPackage = "com.zunkgames.zunkdrive";

// The shipped game's shares: four networks. GameComplete skips every other call, so each call
// reads and writes its counter; GameFail skips nothing.
const char* kSettings =
    "<Root><ApplicationBrandName Value=\"ZUNK Games\" />"
    "<Advertisement Name=\"GameComplete\" ><SkipCount>1</SkipCount>"
    "<AdvertisementType Name=\"UnityAd\" ><Percentage>35</Percentage></AdvertisementType>"
    "<AdvertisementType Name=\"Admob\" ><Percentage>35</Percentage></AdvertisementType>"
    "<AdvertisementType Name=\"Vungle\" ><Percentage>15</Percentage></AdvertisementType>"
    "<AdvertisementType Name=\"AdColony\" ><Percentage>15</Percentage></AdvertisementType></Advertisement>"
    "<Advertisement Name=\"GameFail\" ><SkipCount>0</SkipCount>"
    "<AdvertisementType Name=\"UnityAd\" ><Percentage>35</Percentage></AdvertisementType>"
    "<AdvertisementType Name=\"Admob\" ><Percentage>35</Percentage></AdvertisementType>"
    "<AdvertisementType Name=\"Vungle\" ><Percentage>15</Percentage></AdvertisementType>"
    "<AdvertisementType Name=\"AdColony\" ><Percentage>15</Percentage></AdvertisementType></Advertisement>"
    "</Root>";

// The settings owner, loaded from a local copy in a temporary folder; preferences in memory.
class Fixture {
public:
    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zunk-bench-adchoice-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        engine::TypeRegistry::ResetClassState();
        engine::PlayerPrefs::ResetForTests();
        engine::Random::Seed(1);
        engine::Application::SetPersistentDataPath(folder_);
        engine::Application::SetDataPath(folder_ / "data");
        zunk::ZUNKSettings::SetANDROID_PACKAGE(kPackage);
        std::ofstream(folder_ / (std::string(kPackage) + ".xml")) << kSettings;
        handler_ = zunk::AdvertisementHandler::GetInstance();
    }
    ~Fixture() {
        engine::TypeRegistry::ResetClassState();
        engine::PlayerPrefs::ResetForTests();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    zunk::AdvertisementHandler* handler() const { return handler_; }

private:
    std::filesystem::path folder_;
    zunk::AdvertisementHandler* handler_ = nullptr;
};

// The write each skip-counted call makes: the counter alternates 1, 0 with a skip count of 1.
void BM_SkipCounterWrite(benchmark::State& state) {
    Fixture fixture;
    int value = 0;
    for (auto _ : state) {
        value ^= 1;
        engine::PlayerPrefs::SetInt("GameCompleteSkipCount", value);
    }
}
BENCHMARK(BM_SkipCounterWrite);

void BM_GetAdTypeToShowAtAdEvent(benchmark::State& state) {
    Fixture fixture;
    if (!fixture.handler()) {
        state.SkipWithError("the settings did not load");
        return;
    }
    for (auto _ : state) {
        zunk::AdvertisementType type =
            fixture.handler()->GetAdTypeToShowAtAdEvent(zunk::AdvertisementEventType::GameComplete);
        benchmark::DoNotOptimize(type);
    }
}
BENCHMARK(BM_GetAdTypeToShowAtAdEvent);

void BM_GetAdTypeToShowAtAdEventNoSkip(benchmark::State& state) {
    Fixture fixture;
    if (!fixture.handler()) {
        state.SkipWithError("the settings did not load");
        return;
    }
    for (auto _ : state) {
        zunk::AdvertisementType type =
            fixture.handler()->GetAdTypeToShowAtAdEvent(zunk::AdvertisementEventType::GameFail);
        benchmark::DoNotOptimize(type);
    }
}
BENCHMARK(BM_GetAdTypeToShowAtAdEventNoSkip);

using benchsupport::RecordingReporter;

}  // namespace

int main(int argc, char** argv) {
    // The choice logs several lines per call; the console shows errors only, as in the game's
    // headless runs, so the cost measured is building the lines, not printing them.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    RecordingReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;

    const double write = reporter.MedianNs("BM_SkipCounterWrite");
    const double call = reporter.MedianNs("BM_GetAdTypeToShowAtAdEvent");
    const double draw = reporter.MedianNs("BM_GetAdTypeToShowAtAdEventNoSkip");
    if (write > 0 && call > 0)
        std::printf(
            "ad choice: call %.1f ns, skip counter write alone %.1f ns, beyond the write %.1f ns "
            "(target <= 1000 ns)\n",
            call, write, call - write);
    if (draw > 0) std::printf("ad choice without a skip count (draw only, no write): %.1f ns\n", draw);
    return 0;
}
