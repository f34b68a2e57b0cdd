// Loading an ad settings document of about 100 KB (many events and networks) against pugixml's
// parse of the same text alone. Target: load / parse <= 2.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "ads/AdvertisementHandler.h"
#include "frame/ZUNKSettings.h"
#include "platform/core/Reflection.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

#include "support/RecordingReporter.h"

namespace {

// Times two paths over one generated text: pugixml building its tree, and the same parse followed
// by the ad handler reading that tree. Both use these options, which also keep comments and
// processing instructions as nodes, so the difference between them is the cost of the handler's
// load. The text, the handler and its temporary folder are each set up once on first use and
// shared by later calls. main runs the benchmarks, looks up both medians by function name for the
// ratio, then deletes the folder.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

// Every element kind of the format, with events cycling through the event names and the
// networks, about `bytes` long.
std::string MakeDocument(std::size_t bytes) {
    // The event loop below indexes this with a literal 11, so a change in the number of names must
    // be made there too.
    static const char* events[] = {"Default",
                                   "GameStart",
                                   "PlayButtonPress",
                                   "SelectionScene",
                                   "GameplayStart",
                                   "GamePause",
                                   "GameComplete",
                                   "GameFail",
                                   "GameplayHome",
                                   "MainMenuExitDialogue",
                                   "GameplayExitDialogue"};
    // Used in two ways: the failure stack lists all seven, while the events pick from them with a
    // literal modulo 7.
    static const char* networks[] = {"Admob",  "UnityAd",    "AppLovin", "AdColony",
                                     "Vungle", "Chartboost", "IconAd"};
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- generated -->\n<ZUNK_SERVER>\n";
    doc += "  <ApplicationBrandName Value=\"ZUNK Games\" />\n  <AdShowDelay Value=\"45\" />\n";
    doc += "  <AdvertisementIcons>\n    <DelayPerAd Value=\"6\" />\n    <Icons>\n";
    for (int i = 0; i < 8; ++i)
        doc +=
            "      <IconAd><Icon Value=\"http://127.0.0.1:8765/advertisement_settings/icons/icon" +
            std::to_string(i) +
            ".png\" /><PlayStoreURL Value=\"https://play.google.com/store/apps/details?id=com.zunkgames.app" +
            std::to_string(i) + "\" /></IconAd>\n";
    doc += "    </Icons>\n  </AdvertisementIcons>\n";
    doc += "  <FailureStack>\n";
    for (const char* n : networks) doc += std::string("    <AdvertisementType Name=\"") + n + "\" />\n";
    doc += "  </FailureStack>\n  <AdvertisementIDs>\n";
    doc +=
        "    <AdvertisementID Name=\"UnityAd\"><AdvertisementIDName "
        "Name=\"UnityAds\"><Value>1486550</Value></AdvertisementIDName></AdvertisementID>\n";
    doc +=
        "    <AdvertisementID Name=\"Admob\"><AdvertisementIDName "
        "Name=\"AdmobAdUnitBannerID\"><Value>ca-app-pub-3940256099942544/6300978111</Value></"
        "AdvertisementIDName><AdvertisementIDName "
        "Name=\"AdmobAdUnitInterstetialID\"><Value>ca-app-pub-3940256099942544/1033173712</Value></"
        "AdvertisementIDName></AdvertisementID>\n";
    doc +=
        "    <AdvertisementID Name=\"Vungle\"><AdvertisementIDName "
        "Name=\"VungleAppIDs\"><Value>5c0ffee0d15ea5e000000001</Value></"
        "AdvertisementIDName><AdvertisementIDName "
        "Name=\"VunglePlacementReferenceID\"><Value>DEFAULT-0000001</Value></AdvertisementIDName></"
        "AdvertisementID>\n";
    doc += "  </AdvertisementIDs>\n";
    doc +=
        "  <UpdateVersionDialogue><SkipCount>2</SkipCount><Text>Update now?</Text><LiveVersion Value=\"1.1\" "
        "/></UpdateVersionDialogue>\n";
    doc +=
        "  <InformationDialogue><Heading>Cup</Heading><Text>Win "
        "coins.</Text><InformationVersion>2</InformationVersion></InformationDialogue>\n";
    doc +=
        "  <PrivacyDialogue><Text>We use "
        "ads.</Text><PrivacyURL>https://zunkgames.example/privacy</PrivacyURL></PrivacyDialogue>\n";
    const std::string end = "</ZUNK_SERVER>\n";
    // The closing tag is counted in the limit, but the size is checked before a whole event is
    // added. The result is therefore at least `bytes` long and may exceed it by less than one
    // event.
    for (int e = 0; doc.size() + end.size() < bytes; ++e) {
        // Skip counts cycle through 0 to 3, and event names start repeating at the twelfth
        // element.
        doc += std::string("  <Advertisement Name=\"") + events[e % 11] + "\" >\n    <SkipCount>" +
               std::to_string(e % 4) + "</SkipCount>\n";
        // Six consecutive networks out of seven, so none repeats within an event and a different
        // one is left out each time: e = 0 omits IconAd, e = 1 omits Admob. Percentages stay
        // within 5 to 44; e = 0 gives 5, 18, 31, 44, 17, 30.
        for (int n = 0; n < 6; ++n)
            doc += std::string("    <AdvertisementType Name=\"") + networks[(e + n) % 7] +
                   "\" ><Percentage>" + std::to_string(5 + (e * 7 + n * 13) % 40) +
                   "</Percentage></AdvertisementType>\n";
        doc += "  </Advertisement>\n";
    }
    return doc + end;
}

const std::string& Document() {
    // Built on the first call. Both benchmarks make that call before their timed loop, so
    // generation is not measured.
    static const std::string doc = MakeDocument(100 * 1024);
    return doc;
}

std::filesystem::path& TempFolder() {
    // Stays empty until Handler() assigns it, which is how main knows whether there is a folder to
    // remove.
    static std::filesystem::path dir;
    return dir;
}

zunk::AdvertisementHandler& Handler() {
    // The initializer runs once, and the order matters: the folder, data path and package name are
    // in place before the handler is constructed. The process id keeps concurrent runs apart. The
    // handler is never deleted, so no destructor runs at exit.
    static zunk::AdvertisementHandler* handler = [] {
        TempFolder() =
            std::filesystem::temp_directory_path() / ("zunk-bench-ads-" + std::to_string(::getpid()));
        std::filesystem::create_directories(TempFolder());
        engine::Application::SetPersistentDataPath(TempFolder());
        zunk::ZUNKSettings::SetANDROID_PACKAGE("com.zunkgames.zunkdrive");
        return new zunk::AdvertisementHandler();
    }();
    return *handler;
}

// Baseline: the XML parse alone.
void BM_PugixmlParse(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        // A fresh document per pass, so its destruction is timed here as in the load benchmark.
        // load_buffer parses a private copy, leaving the shared text intact for the next pass.
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), kParseOptions);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMicrosecond);

// The same text parsed and loaded as the settings (what a server read does before the write).
void BM_LoadSettingsDocument(benchmark::State& state) {
    const std::string& text = Document();
    // Obtained before the loop to keep its setup out of the timing. The same handler takes every
    // pass, so later loads run on one that has already been loaded.
    zunk::AdvertisementHandler& handler = Handler();
    std::size_t events = 0;
    for (auto _ : state) {
        pugi::xml_document doc;
        // The handler is reached only if the parse succeeded; a failure of either ends the run
        // with an error.
        if (!doc.load_buffer(text.data(), text.size(), kParseOptions) ||
            !handler.LoadAdsSettingsFromXMLDocument(doc)) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the generated document did not load");
            break;
        }
        // Overwritten on each pass, so the reported counter is the size after the last load.
        events = handler.AdEvents.size();
    }
    state.counters["events"] = static_cast<double>(events);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadSettingsDocument)->Unit(benchmark::kMicrosecond);

using benchsupport::RecordingReporter;

}  // namespace

int main(int argc, char** argv) {
    // Lines cost what they cost in the game: built, then dropped below the console level.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    RecordingReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;

    double parse = reporter.MedianNs("BM_PugixmlParse"), load = reporter.MedianNs("BM_LoadSettingsDocument");
    // A run filtered to one benchmark has no ratio to print, and the check also rules out dividing
    // by zero.
    if (parse > 0 && load > 0)
        std::printf(
            "settings document of %zu bytes: load %.1f us, parse alone %.1f us, ratio %.2f (target <= 2)\n",
            Document().size(), load / 1e3, parse / 1e3, load / parse);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing.
    if (!TempFolder().empty()) std::filesystem::remove_all(TempFolder(), ec);
    return 0;
}
