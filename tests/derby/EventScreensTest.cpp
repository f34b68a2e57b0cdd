/*
 * Drives the event settings screen and the event selection screen through their click handlers and
 * checks what ends up in PlayerPrefs, on the labels and in the log. The settings tests share one
 * table that describes each setting through member pointers, so a single loop covers all four
 * lists. A test builds its screen, may change it, and then runs one frame, after which the
 * screen's opening values are in place. The selection tests press each event button and read back
 * the stored kind, the scene to load and the click count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "derby/EventSelection.h"
#include "derby/EventSettings.h"
#include "game/sounds/GameSounds.h"
#include "menus/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"
#include "support/FreshRuntime.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using zunk::EventSelection;
using zunk::EventSettings;

class EventScreensTest : public testsupport::FreshRuntimeTest {
protected:
    EventScreensTest() : FreshRuntimeTest("events") {}

    zunk::SoundController* Sounds() {
        auto* sound = GameObject::Create("Sounds")->AddComponent<zunk::SoundController>();
        // The clip is assigned before the frame is run, so the controller already has it when it
        // starts.
        sound->ButtonAudioClip = zunk::sounds::Clip(zunk::sounds::kClick);
        rt->Step();
        return sound;
    }

    engine::Text* Label(const char* name) {
        auto* text = GameObject::Create(name)->AddComponent<engine::Text>();
        // The dash is no entry of any list, so a label still showing it was never written by the
        // screen.
        text->text = "-";
        return text;
    }

    // The settings screen with two entries in each list, not started yet.
    EventSettings* Settings() {
        auto* settings = GameObject::Create("EventSettings")->AddComponent<EventSettings>();
        settings->OpponentsText = Label("OpponentsValue");
        settings->DamageText = Label("DamageValue");
        settings->WeatherText = Label("WeatherValue");
        settings->TimeText = Label("TimeValue");
        // Two entries per list make index 0 one end and index 1 the other, which the end-of-list
        // test relies on.
        settings->OpponentValues = {3, 5};
        // Both values are exact in binary floating point, so StoredFloat can compare them with ==.
        settings->DamageValues = {1.5f, 2.0f};
        settings->Weathers = {"Clear", "Fog"};
        settings->TimeValues = {"Day", "Night"};
        return settings;
    }
};

// One setting as the screen and the store hold it.
struct Setting {
    const char* name;
    // Member pointers are applied to a screen instance, as in (settings->*s.next)(), which lets
    // one loop press the buttons of every setting.
    void (EventSettings::*next)();
    void (EventSettings::*previous)();
    int EventSettings::*index;
    engine::Ref<engine::Text> EventSettings::*text;
    // A function rather than a value, because it has to read the store at the moment of the check
    // and each setting uses the getter for its own type.
    std::function<std::string()> stored;  // the stored value as text; "absent" when there is none
    const char* key;
    const char* logPrefix;
    std::vector<std::string> shown;  // the list's entries as the screen shows them
};

std::string StoredInt(const char* key) {
    // The fallback of -1 is not a list entry, so a key that exists but yields no int cannot pass
    // for a stored choice.
    return PlayerPrefs::HasKey(key) ? std::to_string(PlayerPrefs::GetInt(key, -1)) : "absent";
}
std::string StoredFloat(const char* key) {
    if (!PlayerPrefs::HasKey(key)) return "absent";
    const float value = PlayerPrefs::GetFloat(key, -1.0f);
    // std::to_string would give "1.500000", so the two expected values are mapped by hand to the
    // text on the label. Anything else comes back as "other" plus the number, which shows up in
    // the failure message.
    return value == 1.5f ? "1.5" : value == 2.0f ? "2" : "other " + std::to_string(value);
}
std::string StoredText(const char* key) {
    return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key) : "absent";
}

const std::vector<Setting>& AllSettings() {
    // Built on the first call and shared by the tests after that. The order of the rows follows
    // the order in which the screen logs its settings.
    static const std::vector<Setting> settings = {
        {"opponents",
         &EventSettings::OpponentsNextClick,
         &EventSettings::OpponentsPreClick,
         &EventSettings::OpponentsIndex,
         &EventSettings::OpponentsText,
         [] { return StoredInt("OpponentsNum"); },
         "OpponentsNum",
         "Opponents are ",
         {"3", "5"}},
        {"damage",
         &EventSettings::DamageNextClick,
         &EventSettings::DamagePreClick,
         &EventSettings::DamageIndex,
         &EventSettings::DamageText,
         [] { return StoredFloat("DamageValue"); },
         "DamageValue",
         "Damage value is ",
         {"1.5", "2"}},
        {"weather",
         &EventSettings::WeatherNextClick,
         &EventSettings::WeatherPreClick,
         &EventSettings::WeatherIndex,
         &EventSettings::WeatherText,
         [] { return StoredText("Weather"); },
         "Weather",
         "Weather is ",
         {"Clear", "Fog"}},
        {"time",
         &EventSettings::TimeNextClick,
         &EventSettings::TimePreClick,
         &EventSettings::TimeIndex,
         &EventSettings::TimeText,
         [] { return StoredText("TimeValue"); },
         "TimeValue",
         "Time is ",
         {"Day", "Night"}},
    };
    return settings;
}

// Opening the screen replaces what an earlier visit stored with each list's first entry.
TEST_F(EventScreensTest, OpeningTheSettingsStoresTheFirstEntryOfEachList) {
    // None of these four values is in the lists, so finding a first entry afterwards proves that
    // opening the screen overwrote them.
    PlayerPrefs::SetInt("OpponentsNum", 4);
    PlayerPrefs::SetFloat("DamageValue", 9.0f);
    PlayerPrefs::SetString("Weather", "Snow");
    PlayerPrefs::SetString("TimeValue", "Dawn");
    EventSettings* settings = Settings();
    // Capturing starts before the first frame, because the lines under test are logged while the
    // screen opens.
    engine::LogCapture log;
    rt->Step();
    for (const Setting& s : AllSettings()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.stored(), s.shown[0]);
        EXPECT_EQ((settings->*s.text)->text, s.shown[0]);
        EXPECT_EQ(log.Count(s.logPrefix + s.shown[0]), 1);
    }
    // In this order.
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log.Lines()) lines.push_back(line.text);
    // The counts above do not depend on order. Comparing the whole list also fails on any
    // additional line logged during the opening frame.
    EXPECT_EQ(lines, (std::vector<std::string>{"Opponents are 3", "Damage value is 1.5", "Weather is Clear",
                                               "Time is Day"}));
}

// At either end a press keeps the value, and stores and logs it again.
TEST_F(EventScreensTest, TheListsStopAtTheirEndsAndStillStoreAndLog) {
    EventSettings* settings = Settings();
    rt->Step();
    for (const Setting& s : AllSettings()) {
        SCOPED_TRACE(s.name);
        // The first press reaches the end; the second stays there, and stores and logs again.
        auto pressTwice = [&](void (EventSettings::*press)(), int end) {
            // A new capture for each pair of presses keeps the expected count at 2, whatever the
            // opening or the previous pair logged.
            engine::LogCapture log;
            (settings->*press)();
            EXPECT_EQ(settings->*s.index, end);
            // The first press already stored the right value, so it is overwritten here. Only a
            // second press that really stores again can bring the entry back.
            PlayerPrefs::SetString(s.key, "clobbered");
            (settings->*press)();
            EXPECT_EQ(settings->*s.index, end);
            EXPECT_EQ((settings->*s.text)->text, s.shown[end]);
            EXPECT_EQ(s.stored(), s.shown[end]) << "stored again";
            EXPECT_EQ(log.Count(s.logPrefix + s.shown[end]), 2);
        };
        // The index starts at 0, so next gives 1 and then stays at 1. From there previous gives 0
        // and then stays at 0, so the two calls must run in this order.
        pressTwice(s.next, 1);
        pressTwice(s.previous, 0);
    }
}

// A list with nothing in it shows nothing, stores nothing and keeps its index.
TEST_F(EventScreensTest, AnEmptyListDoesNothing) {
    EventSettings* settings = Settings();
    // The lists are emptied before the first frame, so both the opening and the later presses meet
    // an empty list.
    settings->OpponentValues.clear();
    settings->DamageValues.clear();
    settings->Weathers.clear();
    settings->TimeValues.clear();
    engine::LogCapture log;
    rt->Step();
    for (const Setting& s : AllSettings()) {
        SCOPED_TRACE(s.name);
        (settings->*s.next)();
        (settings->*s.previous)();
        (settings->*s.next)();
        EXPECT_EQ(settings->*s.index, 0);
        EXPECT_EQ((settings->*s.text)->text, "-");
        // "absent" means the key does not exist at all, so neither opening the screen nor the
        // three presses may have written it.
        EXPECT_EQ(s.stored(), "absent");
        EXPECT_EQ(log.Count(s.logPrefix), 0);
    }
}

TEST_F(EventScreensTest, EachEventStoresItsKindAndGoesToTheLevelSelection) {
    zunk::SoundController* sound = Sounds();
    auto* screen = GameObject::Create("EventSelection")->AddComponent<EventSelection>();
    screen->sound = sound;
    rt->Step();
    // The kinds do not follow the order of the rows. The last row stores 2, which the check after
    // BackClick depends on.
    const struct {
        const char* name;
        void (EventSelection::*handler)();
        int kind;
    } events[] = {{"Rock Bottom", &EventSelection::RockBottomEventSelected, 3},
                  {"Last Man Standing", &EventSelection::LastManStandingEventSelected, 0},
                  {"Death Match", &EventSelection::DeathMatchEventSelected, 1},
                  {"Demo Derby", &EventSelection::DemoDerbyEventSelected, 2}};
    // A running total, since timesPlayed() is never reset: the events bring it to 4 and BackClick
    // to 5.
    int clicks = 0;
    for (const auto& e : events) {
        SCOPED_TRACE(e.name);
        // All four handlers store the same scene name, so it is overwritten before each press.
        // Otherwise a handler that stored nothing would pass on the value left by the one before.
        PlayerPrefs::SetString("ZUNKSceneToLoadName", "");
        (screen->*e.handler)();
        EXPECT_EQ(sound->ButtonAudioSource->timesPlayed(), ++clicks);
        EXPECT_TRUE(sound->ButtonAudioSource->isPlaying());
        EXPECT_EQ(PlayerPrefs::GetInt("SelectedEvent", -1), e.kind);
        EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "LevelSelection");
    }
    screen->BackClick();
    EXPECT_EQ(sound->ButtonAudioSource->timesPlayed(), ++clicks);
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "MainMenu_TB");
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedEvent", -1), 2) << "back keeps the last choice";
}

// The click is optional: without a sound controller the choice is still made.
TEST_F(EventScreensTest, WithoutASoundTheEventIsStillChosen) {
    auto* screen = GameObject::Create("EventSelection")->AddComponent<EventSelection>();
    // The sound field is deliberately left unset before the screen starts.
    rt->Step();
    screen->RockBottomEventSelected();
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedEvent", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "LevelSelection");
}

}  // namespace
