/*
 * Gives each test its own folders and a simulated process that can be started, stopped and started
 * again. SetUp creates the folders and boots; Restart shuts down and boots without touching the
 * folders, so saved preferences and settings copies carry over. Server reads run as coroutines on
 * the host object and move on only while frames are stepped, which RunUntil does against a
 * real-time limit.
 */
#include "ads/support/AdSettingsTestBase.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ads/PublisherConfig.h"
#include "frame/ZUNKSettings.h"
#include "game/ProcessReset.h"
#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"

namespace adtest {

ENGINE_REFLECT(AdSettingsCoroutineHost) {}

void AdSettingsTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // A slash would split the name into nested folders: suite "Sizes/Read" with test "Works/0"
    // becomes "Sizes_Read-Works_0".
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised names
    root = std::filesystem::temp_directory_path() / ("zunk-ads-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(root);
    persistentDir = root / "persistent";
    dataDir = root / "data";
    std::filesystem::create_directories(persistentDir);
    std::filesystem::create_directories(dataDir);
    zunk::ResetProcessState(engine::ProcessStart::NewDevice);
    // Both paths are set once, after the new-device reset. Boot does not set them again, so they
    // have to outlast its same-device reset.
    engine::Application::SetPersistentDataPath(persistentDir);
    engine::Application::SetDataPath(dataDir);
    Boot();
}

void AdSettingsTest::TearDown() {
    // Shutdown closes the preferences database before the folder that holds it is deleted.
    Shutdown();
    zunk::ResetProcessState(engine::ProcessStart::NewDevice);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void AdSettingsTest::Boot() {
    zunk::ResetProcessState(engine::ProcessStart::SameDevice);
    // Capturing starts before the preferences open and the runtime exists, so their log lines are
    // caught too.
    log = std::make_unique<engine::LogCapture>();
    engine::PlayerPrefs::Open(persistentDir / "prefs.sqlite");
    rt = std::make_unique<engine::Runtime>();
    rt->SetFrameSeconds(1.0 / 60.0);
    // Package and brand are set on every boot, after the reset of class-wide state.
    zunk::ZUNKSettings::SetANDROID_PACKAGE(kPackage);
    zunk::ApplicationBrand brand;
    brand.BrandName = kBrand;
    zunk::ZUNKSettings::SetApplicationBrand(brand);
    host = engine::GameObject::Create("AdInitializer");
    host->AddComponent<AdSettingsCoroutineHost>();
}

void AdSettingsTest::Shutdown() {
    // The object belongs to the runtime destroyed next, so the pointer is cleared first. The log
    // goes last and still catches what the earlier steps write.
    host = nullptr;
    rt.reset();
    engine::PlayerPrefs::Close();
    // No handler may outlive the folders of its test.
    engine::TypeRegistry::ResetClassState();
    log.reset();
}

void AdSettingsTest::Restart() {
    Shutdown();
    Boot();
}

std::filesystem::path AdSettingsTest::LocalCopyPath() const {
    return persistentDir / (std::string(kPackage) + ".xml");
}

std::filesystem::path AdSettingsTest::AssetCopyPath() const {
    return dataDir / "ZUNKAds" / "ManualXML" / (std::string(kPackage) + ".xml");
}

static void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void AdSettingsTest::WriteLocalCopy(const std::string& text) {
    WriteFile(LocalCopyPath(), text);
}
void AdSettingsTest::WriteAssetCopy(const std::string& text) {
    WriteFile(AssetCopyPath(), text);
}

// An absent file gives nullopt and an empty file gives an empty string, so a test can tell the two
// apart.
std::optional<std::string> AdSettingsTest::ReadLocalCopy() const {
    std::ifstream in(LocalCopyPath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

void AdSettingsTest::UseServer(const AdSettingsServer& server) {
    zunk::PublisherConfig::SetServerOverride(server.BaseURL());
    zunk::PublisherConfig::SetTimeouts(1.0, 1.0);
}

// Only starts the read. Later frames carry it on, so the handler must stay alive until the read
// has ended.
void AdSettingsTest::StartSettingsRead(zunk::AdvertisementHandler& handler) {
    host->GetComponent<AdSettingsCoroutineHost>()->StartCoroutine(handler.LoadAdvertisementSettingsOnline());
}

void AdSettingsTest::StartBrandRead(zunk::AdvertisementHandler& handler, const std::string& brand) {
    host->GetComponent<AdSettingsCoroutineHost>()->StartCoroutine(handler.GetBrandDetailOnline(brand));
}

// The limit is wall time because the server answers in real time: 60 frames are one second for the
// game but may take little more than 60 ms. A condition that already holds returns 0 without a
// step.
int AdSettingsTest::RunUntil(const std::function<bool()>& done, double wallSeconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    int frames = 0;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return -1;
        rt->Step();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

// Counts all coroutines of the runtime, not just server reads, so one that never ends makes this
// return -1. With none running it returns 0 at once.
int AdSettingsTest::RunUntilReadsEnd(double wallSeconds) {
    return RunUntil([this] { return rt->RunningCoroutineCount() == 0; }, wallSeconds);
}

std::string Doc(const std::string& body) {
    return "<Root>" + body + "</Root>";
}

}  // namespace adtest
