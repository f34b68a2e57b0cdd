/*
 * Tests when the rating prompt decides to open its dialog: by number of launches, by hours since a
 * reference time, or by counted game events. Each Launch() ends the process, moves the scripted
 * clock and starts a new one, so state passes between launches only through the preference store.
 * Expectations are read from that store, from the log and from the dialog that is open. Pressing a
 * button changes the rules that the following launches are judged by, so the order of steps
 * matters throughout.
 */
#include <algorithm>

#include "RatingFixture.h"
#include "platform/core/SceneManager.h"

using namespace engine;
using zunk::ConditionType;
using zunk::RatingDialogueType;
using zunk::RatingSystem;

namespace {

using Type = RatingDialogueType;

TEST_F(RatingTest, FirstLaunchCountsItselfAndStartsTheDayMeasure) {
    LogCapture log;
    RatingSystem* prompt = Launch();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Pref("LaunchedCount"), 1);
    EXPECT_EQ(Text("DayBasedRatingTimeStart"), Start().ToString());
    EXPECT_EQ(Text("LastLaunchTime"), Start().ToString());
    // There is no earlier launch to measure from, so both spans are zero instead of being computed
    // from an absent time.
    EXPECT_EQ(prompt->HoursSinceLastLaunch, 0.0f);
    EXPECT_EQ(prompt->HoursSinceDayBasedRatingStarted, 0.0f);
    EXPECT_EQ(prompt->LaunchCount, 1);
    EXPECT_TRUE(log.Contains("Game Is Launching For The First Time"));
    EXPECT_TRUE(log.Contains("Testing Launch ConditionsNone"));
    EXPECT_FALSE(log.Contains("Launch Conditions passed"));

    // The variable is assigned anew because the previous prompt ended with its process.
    prompt = Launch(2.5);
    EXPECT_EQ(Pref("LaunchedCount"), 2) << "read back from the file on the next launch";
    EXPECT_NEAR(prompt->HoursSinceLastLaunch, 2.5f, 1e-3f);
    EXPECT_NEAR(prompt->HoursSinceDayBasedRatingStarted, 2.5f, 1e-3f);
    EXPECT_EQ(Text("DayBasedRatingTimeStart"), Start().ToString()) << "only the first launch sets it";
    EXPECT_EQ(Text("LastLaunchTime"), Start().AddHours(2.5).ToString());
}

// A run of launches, each some hours after the previous one, and the dialog each one opens.
struct LaunchStep {
    // Counted from the previous launch and not from the first, so the hours of successive steps
    // add up.
    double hoursLater;
    Type opens;
    // Pressed on the dialog this launch opened: "rate", "later", "never" or none.
    const char* press = nullptr;
};
// One scenario, run on an empty store. A launchLimit of 100 takes the launch rule out of play, so
// that only the hours can open a dialog.
struct LaunchCase {
    const char* name;
    ConditionType condition;
    int launchLimit;
    std::vector<LaunchStep> steps;
};

// Launches that must open nothing. Each still adds one to the stored launch count, which is how
// Quiet(5, ...) brings the next launch up to a limit of six.
std::vector<LaunchStep> Quiet(int launches, double hoursApart) {
    return std::vector<LaunchStep>(static_cast<std::size_t>(launches), LaunchStep{hoursApart, Type::None});
}
// Strings the runs together in order, so a scenario can mix repeated quiet launches with single
// steps.
std::vector<LaunchStep> Join(std::initializer_list<std::vector<LaunchStep>> parts) {
    std::vector<LaunchStep> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Calls the handler directly, without going through the UI. An unknown word fails the test, so a
// typing error in a table can't pass as "no button".
void Press(zunk::RatingDialogueHandler& dialog, const std::string& button) {
    if (button == "rate")
        dialog.RateButtonPressed();
    else if (button == "later")
        dialog.RemindMeLatterButtonPressed();
    else if (button == "never")
        dialog.NotNowButtonPressed();
    else
        FAIL() << "unknown button " << button;
}

TEST_F(RatingTest, LaunchAndDayRulesAcrossHoursAndRestarts) {
    // The limits are inclusive: 3.9 + 0.1 = 4.0 hours opens the day prompt. After "later" the day
    // rule needs 6 hours (5.9 + 0.1) and the launch rule 12 launches; "never" brings back 4 and 6.
    // In the AND case the second launch has its 4 hours but only two launches, so nothing is
    // reset, and the sixth opens at 4.4 hours. After that, six launches reach only 0.6 hours, and
    // the seventh, 4 hours later, passes both.
    const LaunchCase cases[] = {
        {"the sixth launch opens a launch-count prompt", ConditionType::OR, 6,
         Join({Quiet(5, 0.25),
               {{0.25, Type::LaunchCountBased}},
               Quiet(5, 0.1),
               {{0.1, Type::LaunchCountBased}}})},
        {"4 hours after the reference time open a day prompt, measured again from then",
         ConditionType::OR,
         100,
         {{0, Type::None},
          {3.9, Type::None},
          {0.1, Type::DayBased},
          {3.99, Type::None},
          {0.01, Type::DayBased}}},
        {"remind me later on a launch prompt: the next one needs 12 launches", ConditionType::OR, 6,
         Join({Quiet(5, 0.1),
               {{0.1, Type::LaunchCountBased, "later"}},
               Quiet(11, 0.1),
               {{0.1, Type::LaunchCountBased, "never"}},
               Quiet(5, 0.1),
               {{0.1, Type::LaunchCountBased}}})},
        {"not now in day reminder mode: back to 4 hours from when the prompt fired",
         ConditionType::OR,
         100,
         {{0, Type::None},
          {4, Type::DayBased, "later"},
          {5.9, Type::None},
          {0.1, Type::DayBased, "never"},
          {3.9, Type::None},
          {0.1, Type::DayBased}}},
        {"remind me later on a day prompt restarts the measure at the press",
         ConditionType::OR,
         100,
         {{0, Type::None}, {5, Type::DayBased, "later"}, {5.99, Type::None}, {0.01, Type::DayBased}}},
        {"with AND a launch that passes one rule shows nothing and resets nothing", ConditionType::AND, 6,
         Join({{{0, Type::None}, {4, Type::None}},
               Quiet(3, 0.1),
               {{0.1, Type::LaunchCountBased}},
               // both measures restarted; six launches alone are not enough, and they stay counted
               Quiet(5, 0.1),
               {{0.1, Type::None}, {4, Type::LaunchCountBased}}})},
        {"rating does not stop the launch prompts", ConditionType::OR, 6,
         Join({Quiet(5, 0.1),
               {{0.1, Type::LaunchCountBased, "rate"}},
               Quiet(5, 0.1),
               {{0.1, Type::LaunchCountBased}}})},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each scenario starts like a new installation: process ended, data wiped and the clock
        // put back to the common start.
        Quit();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Clock::Set(Start());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const LaunchStep& step = c.steps[i];
            SCOPED_TRACE("launch " + std::to_string(i + 1));
            // The settings are applied before the first step, in which the launch check runs, so
            // they already hold for this launch.
            Launch(step.hoursLater, [&](RatingSystem& p) {
                p.LaunchConditionType = c.condition;
                p.OnLaunchLaunchLimit = c.launchLimit;
            });
            // An assertion, because each later step builds on the state this one leaves.
            ASSERT_EQ(DialogType(), step.opens);
            if (step.press) {
                Press(*Dialog(), step.press);
                // The press only requests the dialog's removal, which the step completes. A dialog
                // without a press simply ends with its process at the next Launch.
                rt->Step();
                ASSERT_EQ(Dialog(), nullptr);
            }
        }
    }
}

TEST_F(RatingTest, AFiringRuleRestartsItsMeasure) {
    Launch();
    for (int i = 0; i < 4; ++i) Launch(0.1);
    // Five launches cover 0.4 hours; with 4 more the sixth comes at 4.4 hours and meets both rules
    // at once.
    Clock::Advance(4 * 3600);
    // Started only now, so the log lines checked below come from the sixth launch.
    LogCapture log;
    Launch(0.0);  // sixth launch, 4.4 hours after the first: both rules pass
    EXPECT_EQ(DialogType(), Type::LaunchCountBased) << "the launch rule names the dialog when both pass";
    EXPECT_EQ(Pref("LaunchedCount"), 0);
    // The day measure restarts too, although the dialog carries the launch rule's name: its
    // reference time is now the time of this launch.
    EXPECT_EQ(Text("DayBasedRatingTimeStart"), Text("LastLaunchTime"));
    EXPECT_TRUE(log.Contains("Testing Launch ConditionsLaunchCountBased"));
    EXPECT_TRUE(log.Contains("Launch Conditions passed"));
    EXPECT_TRUE(log.Contains("Showing Rating "));
}

TEST_F(RatingTest, AnUnreadableStoredTimeOpensTheDayPromptAtTheNextLaunch) {
    Launch();
    // Written while the process is running; the next launch reads it back from the store.
    PlayerPrefs::SetString("DayBasedRatingTimeStart", "someday soon");
    LogCapture log;
    RatingSystem* prompt = Launch(0.1, [](RatingSystem& p) { p.OnLaunchLaunchLimit = 100; });
    EXPECT_EQ(DialogType(), Type::DayBased);
    // A million hours is over 114 years, so an unreadable time counts as long past and the 4-hour
    // rule passes. With only 0.1 hours and two launches nothing else could open the dialog.
    EXPECT_GT(prompt->HoursSinceDayBasedRatingStarted, 1e6f);
    EXPECT_TRUE(log.Contains("\"DayBasedRatingTimeStart\" holds an unreadable time \"someday soon\""));
    EXPECT_EQ(Text("DayBasedRatingTimeStart"), Text("LastLaunchTime")) << "reset to now when it fired";
}

TEST_F(RatingTest, RemindMeLaterOnAnEventPromptPutsBothRulesInReminderMode) {
    Launch();
    // An event limit of 1 makes the first report open the dialog, while two launches and two hours
    // keep the launch and day rules quiet.
    Launch(2, [](RatingSystem& p) { p.RatingEvents = {{"GameComplete", 1}}; });
    ASSERT_EQ(Pref("LaunchedCount"), 2);
    // Ten minutes between launch and press let the last check tell the time of the press from the
    // time of the launch.
    Clock::Advance(600);
    RatingSystem::Instance()->EventDidOccur("GameComplete");
    rt->Step();
    ASSERT_EQ(DialogType(), Type::EventBaseds);
    Dialog()->RemindMeLatterButtonPressed();
    EXPECT_EQ(Pref("DayBasedRatingRemindMeLatterStarted"), 1);
    EXPECT_EQ(Pref("LaunchCountRemindMeLatterStarted"), 1);
    EXPECT_EQ(Pref("LaunchedCount"), 0);
    EXPECT_EQ(Text("DayBasedRatingTimeStart"), ClockText());
}

TEST_F(RatingTest, EventPromptsCountToTheirLimitAndStopOnceRated) {
    // Kept as a function because each launch creates a new prompt, which needs the same list
    // again.
    auto events = [](RatingSystem& p) {
        p.RatingEvents = {{"GameComplete", 3}, {"GameFail", 2}, {"GameFail", 4}};
    };
    RatingSystem* prompt = Launch(0, events);
    LogCapture log;
    prompt->EventDidOccur("GameComplete");
    prompt->EventDidOccur("GameComplete");
    EXPECT_EQ(Pref("GameComplete"), 2);
    EXPECT_EQ(prompt->RatingDialogueInstance.get(), nullptr);
    EXPECT_TRUE(log.Contains("Events Occured 2 Total Events To Occor 3 Event Name is GameComplete"));

    // The count lives in the preference store: a restart in between changes nothing.
    rt->Step();
    prompt = Launch(0.1, events);
    // The third occurrence: the two stored before the restart plus this one reach the limit of 3,
    // and the counter goes back to 0 as the dialog opens.
    prompt->EventDidOccur("GameComplete");
    rt->Step();
    ASSERT_EQ(DialogType(), Type::EventBaseds);
    EXPECT_EQ(Pref("GameComplete"), 0);
    EXPECT_TRUE(log.Contains("Showing Event Based Rating Dialogue"));
    Dialog()->RateButtonPressed();
    rt->Step();
    EXPECT_EQ(Pref("RatingSystemDisabled"), 1);

    log.Clear();
    // Counting goes on after the player has rated: 1, 2, and at the limit back to 0, but this time
    // without a dialog.
    for (int n : {1, 2, 0}) {
        prompt->EventDidOccur("GameComplete");
        EXPECT_EQ(Pref("GameComplete"), n);
    }
    rt->Step();
    EXPECT_EQ(Dialog(), nullptr) << "no event prompt after the player rated";
    EXPECT_EQ(log.Count("Showing Event Based Rating Dialogue"), 1);
    // Compares whole lines, because this text is also the beginning of the "Showing Event Based
    // Rating Dialogue" line and a substring search would find it there.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const LogLine& l) { return l.text == "Showing Event Based Rating"; }),
              0);
    EXPECT_FALSE(log.Contains("Showing Rating "));

    // Listed twice: each entry counts one occurrence of the same counter.
    prompt->EventDidOccur("GameFail");
    // One report raises the counter twice: the first entry sees 1 of 2 and the second 2 of 4, so
    // neither reaches its limit.
    EXPECT_EQ(Pref("GameFail"), 2);
    EXPECT_TRUE(log.Contains("Events Occured 1 Total Events To Occor 2 Event Name is GameFail"));
    EXPECT_TRUE(log.Contains("Events Occured 2 Total Events To Occor 4 Event Name is GameFail"));
    // Unlisted, or not the exact text: ignored and never written.
    prompt->EventDidOccur("GameStart");
    prompt->EventDidOccur("gamecomplete");
    EXPECT_FALSE(PlayerPrefs::HasKey("GameStart"));
    EXPECT_FALSE(PlayerPrefs::HasKey("gamecomplete"));
}

TEST_F(RatingTest, OnlyTheFirstPromptOfTheProcessLivesAndItOutlivesScenes) {
    LogCapture log;
    RatingSystem* first = Launch();
    SceneManager::Register("RatingNext",
                           [] { GameObject::Create("LaterCopy")->AddComponent<RatingSystem>(); });
    SceneManager::LoadScene("RatingNext");
    // Two steps leave time for the scene to load, the copy to wake and its destruction to finish.
    rt->Step();
    rt->Step();
    EXPECT_EQ(RatingSystem::Instance(), first);
    EXPECT_EQ(GameObject::Find("RatingSystem"), &first->gameObject());
    // Inactive objects are searched too, so a copy that was merely switched off would be noticed.
    EXPECT_EQ(GameObject::FindIncludingInactive("LaterCopy"), nullptr);
    EXPECT_EQ(Pref("LaunchedCount"), 1) << "the copy's launch check never ran";
    EXPECT_TRUE(log.Contains("DestroyingLaterCopy"));
    // Both prompts wake, but only the first registers itself as the instance, hence two lines of
    // one kind and one of the other.
    EXPECT_EQ(log.Count("AwakeRatingSystem"), 2);
    EXPECT_EQ(log.Count("Assigning Gameobject"), 1);
}

TEST_F(RatingTest, APromptPlacedUnderAnotherObjectMovesToTheRoot) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* go = GameObject::Create("Nested", &holder->transform());
    go->AddComponent<RatingSystem>();
    // Checked without a step: the move happens while the component is being added. It matters
    // because the scene change removes Holder, and a child would go with it.
    EXPECT_EQ(go->transform().parent(), nullptr);
    SceneManager::Register("RatingNext", [] {});
    SceneManager::LoadScene("RatingNext");
    rt->Step();
    EXPECT_NE(GameObject::Find("Nested"), nullptr);
    EXPECT_EQ(GameObject::Find("Holder"), nullptr);
}

TEST_F(RatingTest, AnEventReportedBeforeThePromptExistsIsLoggedAndDropped) {
    LogCapture log;
    // Reported through the static entry point before any launch, so there is no prompt to take it
    // and nothing may be stored.
    RatingSystem::ReportEvent("GameComplete");
    EXPECT_TRUE(log.Contains("the event \"GameComplete\" was reported before the first scene created"));
    EXPECT_FALSE(PlayerPrefs::HasKey("GameComplete"));

    Launch(0, [](RatingSystem& p) { p.RatingEvents = {{"GameComplete", 5}}; });
    RatingSystem::ReportEvent("GameComplete");
    // Exactly 1: the earlier report isn't replayed once a prompt exists. The limit of 5 keeps a
    // dialog from opening and resetting the counter.
    EXPECT_EQ(Pref("GameComplete"), 1);
}

TEST_F(RatingTest, WithoutATemplateThePromptLogsAndCarriesOn) {
    Launch();
    for (int i = 0; i < 4; ++i) Launch(0.1);
    LogCapture log;
    // The configure function runs after Launch has set the template, so clearing it here takes
    // effect. This is the sixth launch, so the rule does fire.
    Launch(0.1, [](RatingSystem& p) { p.RatingDialoguePrefab = {}; });
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(log.Contains("no dialog template is set on RatingSystem"));
    // The launch count restarts even though no dialog could be shown, and the launch time is still
    // written.
    EXPECT_EQ(Pref("LaunchedCount"), 0);
    EXPECT_FALSE(Text("LastLaunchTime").empty());
}

TEST_F(RatingTest, RateEventListsHaveATextForm) {
    std::vector<zunk::RateEvent> events;
    // Quotes protect the comma inside a name from being taken as the separator between entries,
    // and writing the list back gives the same text.
    ASSERT_TRUE(
        FieldCodec<std::vector<zunk::RateEvent>>::FromText("[GameComplete:3, \"Odd, name:2\"]", events));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (zunk::RateEvent{"GameComplete", 3}));
    EXPECT_EQ(events[1], (zunk::RateEvent{"Odd, name", 2}));
    EXPECT_EQ(FieldCodec<std::vector<zunk::RateEvent>>::ToText(events), "[GameComplete:3, \"Odd, name:2\"]");
    zunk::RateEvent e;
    // In turn: no colon, an empty name, a limit that is not a number and an empty limit. None of
    // them may be read as an event.
    for (const char* bad : {"NoLimit", ":3", "Name:x", "Name:"})
        EXPECT_FALSE(FieldCodec<zunk::RateEvent>::FromText(bad, e)) << bad;
}

}  // namespace
