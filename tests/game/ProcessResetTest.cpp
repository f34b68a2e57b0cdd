#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ads/PublisherConfig.h"
#include "game/LaunchOptions.h"
#include "game/ProcessReset.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/services/QualitySettings.h"
#include "platform/services/Random.h"
#include "platform/services/Resources.h"

namespace {

using engine::ProcessStart;

// Every registered class-wide field as text, keyed "Type.field".
std::map<std::string, std::string> ClassWideFields() {
    std::map<std::string, std::string> values;
    for (const engine::TypeInfo* type : engine::TypeRegistry::All())
        for (const engine::FieldInfo& field : type->fields)
            if (field.isStatic) values[type->name + "." + field.name] = field.get(nullptr);
    return values;
}

// The values this test program had before any test ran: a fresh process's.
struct FreshProcess : ::testing::Environment {
    static inline std::map<std::string, std::string> fields;
    static inline std::mt19937 random;
    static inline double connectTimeout = 0.0;
    void SetUp() override {
        fields = ClassWideFields();
        random = engine::Random::Generator();
        connectTimeout = zunk::PublisherConfig::ConnectTimeoutSeconds();
    }
};
const auto* const kFresh = ::testing::AddGlobalTestEnvironment(new FreshProcess);

// Texts tried in turn until a field takes one that differs from its value.
const char* const kOtherValues[] = {"7",       "-3",        "true", "false",
                                    "changed", "(4, 5, 6)", "2.5",  "RGBA(0, 1, 0, 1)"};

const std::set<std::string> kEmptyTexts = {"", "null", "None", "[]"};

// Changes every class-wide field it can; returns the names of those that kept their value.
std::vector<std::string> ChangeEveryClassWideField() {
    std::vector<std::string> unchanged;
    engine::LogCapture quiet;  // refused texts are logged
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
        for (const engine::FieldInfo& field : type->fields) {
            if (!field.isStatic) continue;
            const std::string before = field.get(nullptr);
            bool changed = false;
            for (const char* text : kOtherValues)
                if (field.set(nullptr, text) && field.get(nullptr) != before) {
                    changed = true;
                    break;
                }
            if (!changed) unchanged.push_back(type->name + "." + field.name);
        }
    }
    return unchanged;
}

class ProcessResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("zunk-reset-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "Resources");
    }
    void TearDown() override {
        zunk::ResetProcessState(ProcessStart::NewDevice);
        std::filesystem::remove_all(folder);
    }
    void WriteResource(const std::string& text) { std::ofstream(folder / "Resources" / "note.txt") << text; }

    // Puts every service of the engine and the game off its start value.
    void ChangeTheServices() {
        engine::Time::SetTimeScale(0.25f);
        engine::Input::SetKeyState(engine::KeyCode::W, true);
        engine::Input::SetAxisOverride("Horizontal", 0.5f);
        engine::Input::BeginFrame(1.0f / 60.0f);  // what was fed takes effect in the next frame
        ASSERT_TRUE(engine::Input::GetKey(engine::KeyCode::W));
        ASSERT_EQ(engine::Input::GetAxisRaw("Horizontal"), 0.5f);
        engine::Random::Range(0, 100);
        engine::QualitySettings::SetVSyncCount(2);
        engine::Application::Quit();
        engine::Application::SetTargetFrameRate(30);
        engine::Application::SetDataPath(folder);
        WriteResource("before");
        ASSERT_NE(engine::Resources::Load("note"), nullptr);
        WriteResource("after");
        engine::Clock::Set(engine::DateTime::FromCivil(2030, 1, 2, 3, 4, 5));
        engine::adsdk::AdSandbox::SetFill("vungle", false);
        engine::PlayerPrefs::SetInt("process.reset", 1);
        zunk::PublisherConfig::SetTimeouts(1.0, 2.0);
        zunk::LaunchOptions options;
        options.adServerUrl = "http://127.0.0.1:9/";
        zunk::LaunchOptions::SetCurrent(options);
    }

    std::filesystem::path folder;
    engine::Runtime rt;  // reference fields look their targets up in it
};

TEST_F(ProcessResetTest, EveryClassWideFieldAndServiceReturnsToAFreshProcessValue) {
    struct Case {
        ProcessStart start;
        bool deviceKept;
    };
    for (Case c : {Case{ProcessStart::SameDevice, true}, Case{ProcessStart::NewDevice, false}}) {
        SCOPED_TRACE(c.deviceKept ? "same device" : "new device");
        ASSERT_FALSE(FreshProcess::fields.empty());
        // What text cannot set is a reference or a list, filled only by live objects; a process
        // starts with it empty. Any other field this test cannot change is not proven reset.
        for (const std::string& name : ChangeEveryClassWideField())
            EXPECT_TRUE(kEmptyTexts.contains(FreshProcess::fields.at(name)))
                << name << " = " << FreshProcess::fields.at(name) << " could not be changed by text";
        ChangeTheServices();

        zunk::ResetProcessState(c.start);

        const auto now = ClassWideFields();
        for (const auto& [name, fresh] : FreshProcess::fields) EXPECT_EQ(now.at(name), fresh) << name;
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W));
        EXPECT_EQ(engine::Input::GetAxisRaw("Horizontal"), 0.0f);
        EXPECT_TRUE(engine::Random::Generator() == FreshProcess::random);
        EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
        EXPECT_FALSE(engine::Application::IsQuitting());
        EXPECT_EQ(engine::Application::targetFrameRate(), -1);
        EXPECT_DOUBLE_EQ(zunk::PublisherConfig::ConnectTimeoutSeconds(), FreshProcess::connectTimeout);

        // What the device holds: its clock, the ad networks' scripted fill, the folders the
        // launcher chose, the command line and the preference writes not saved yet.
        EXPECT_EQ(engine::Clock::IsOverridden(), c.deviceKept);
        EXPECT_EQ(engine::adsdk::AdSandbox::Fills("vungle"), !c.deviceKept);
        EXPECT_EQ(engine::PlayerPrefs::HasKey("process.reset"), c.deviceKept);
        EXPECT_EQ(zunk::LaunchOptions::Current().adServerUrl, c.deviceKept ? "http://127.0.0.1:9/" : "");
        EXPECT_EQ(zunk::PublisherConfig::AdSettingsServerURL(),
                  c.deviceKept ? "http://127.0.0.1:9/" : zunk::PublisherConfig::kDefaultServerURL);
        engine::Application::SetDataPath(folder);
        const engine::Resource* note = engine::Resources::Load("note");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text, "after") << "the resource cache starts empty";

        zunk::ResetProcessState(ProcessStart::NewDevice);
    }
}

}  // namespace
