/*
 * Backs the ad SDK tests with a fixture that drives an engine runtime frame by frame and a journal
 * of what the SDKs report. Frames raises Journal::stepping around each step, Add stamps every note
 * with that flag and the frame number, and TearDown fails the test for a note made outside a
 * frame. Engine and sandbox state is static and outlives a test, so it is reset before the test,
 * after it, and by StartOver between the cases of a table.
 */
#include "AdSdkTestSupport.h"

#include <stdlib.h>

#include <fstream>

#include "platform/adsdk/AdSandbox.h"
#include "platform/core/EngineReset.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace adsdktest {

ENGINE_REFLECT(AppLovinReceiver) {
    ENGINE_FIELD(prefix);
    ENGINE_METHOD(onAppLovinEventReceived);
}

bool Journal::stepping = false;
// Points at a journal only while a fixture is alive, so a receiver may take messages only in that
// time.
Journal* AppLovinReceiver::journal = nullptr;

void Journal::Add(std::string text) {
    notes_.push_back(Note{std::move(text), engine::Time::frameCount(), stepping});
}

std::vector<std::string> Journal::Texts() const {
    std::vector<std::string> texts;
    for (const auto& n : notes_) texts.push_back(n.text);
    return texts;
}

int Journal::Count(const std::string& text) const {
    int count = 0;
    for (const auto& n : notes_) count += n.text == text ? 1 : 0;
    return count;
}

namespace {
std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "adsdk-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs the string's own writable buffer. It returns
    // null on failure; the folder is then an empty path, which the destructor leaves alone.
    char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}
}  // namespace

AdSdkTest::AdSdkTest() : dir_(MakeTempFolder()) {
    engine::ResetEngineState(engine::ProcessStart::NewDevice);
    engine::adsdk::AdSandbox::Reset();
    engine::Application::SetPersistentDataPath(dir_);
    AppLovinReceiver::journal = &journal;
}

AdSdkTest::~AdSdkTest() {
    AppLovinReceiver::journal = nullptr;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void AdSdkTest::TearDown() {
    for (const Note& n : journal.notes())
        EXPECT_TRUE(n.inFrame) << "\"" << n.text << "\" arrived outside a frame";
    engine::ResetEngineState(engine::ProcessStart::NewDevice);
    engine::adsdk::AdSandbox::Reset();
}

void AdSdkTest::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        Journal::stepping = true;
        rt.Step();
        Journal::stepping = false;
    }
}

std::string AdSdkTest::CaptionOf(const std::string& overlayName) {
    engine::GameObject* caption = engine::GameObject::Find(overlayName + "/Caption");
    auto* text = caption ? caption->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
}

// The runtime and the data folder stay, so frame numbers are not set back and files already
// written remain.
void AdSdkTest::StartOver() {
    engine::TypeRegistry::ResetClassState();
    engine::adsdk::AdSandbox::Reset();
    // Only root objects are destroyed here; children go with their parent.
    for (engine::GameObject* go : rt.Objects())
        if (!go->transform().parent()) engine::DestroyImmediate(go);
    engine::Time::SetTimeScale(1.0f);
    journal.Clear();
    log.Clear();
    playPresses = 0;
}

engine::GameObject* AdSdkTest::MakeSceneButton() {
    auto* menu = engine::GameObject::Create("Menu");
    menu->AddComponent<engine::RectTransform>();
    menu->AddComponent<engine::Canvas>();
    auto* play = engine::GameObject::Create("Play", &menu->transform());
    play->AddComponent<engine::RectTransform>()->StretchToParent();
    play->AddComponent<engine::Image>();
    // The count tells a test whether a click got through to the scene or was held back by an ad.
    play->AddComponent<engine::Button>()->onClick.AddListener([this] { ++playPresses; });
    return play;
}

void AdSdkTest::WriteSandboxFile(const std::string& text) const {
    std::ofstream(dir_ / engine::adsdk::AdSandbox::FileName(), std::ios::binary) << text;
}

}  // namespace adsdktest
