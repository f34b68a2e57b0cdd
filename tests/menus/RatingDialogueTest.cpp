/*
 * Exercises the rating dialog from the moment it opens until it is gone. Open() builds a known
 * starting state, and a test then leaves the dialog by a click, a handler call, a scene change or
 * destruction. Afterwards it checks the stored rule flags and measures, the opened store page and
 * the time scale. The time scale is global state that the dialog borrows, so much of the checking
 * is about handing it back.
 */
#include "RatingFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

using namespace engine;
using zunk::RatingDialogueType;

namespace {

using Type = RatingDialogueType;
// A fixed text that differs from the scripted clock's time at a press, so a restarted day measure
// can be told from an untouched one.
constexpr const char* kOldTime = "01/02/2026 08:00:00";
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.zunkgames.zunkdrive";

// A prompt on a first launch whose rules are then set mid-way: both in reminder mode, five launches
// counted, an old reference time. The dialog is then opened as `type`.
class RatingDialogueTest : public RatingTest {
protected:
    // `scaleBeneath`: the time scale a screen under the dialog has set.
    zunk::RatingDialogueHandler* Open(Type type, float scaleBeneath = 1.0f) {
        // The old process ends before its data is wiped, which makes the Launch below a true first
        // launch whatever the previous case stored.
        Quit();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Launch();  // a first launch: no dialog of its own
        // These are set after Launch, when the launch check has already run, so they can't open a
        // dialog themselves.
        PlayerPrefs::SetInt("DayBasedRatingRemindMeLatterStarted", 1);
        PlayerPrefs::SetInt("LaunchCountRemindMeLatterStarted", 1);
        PlayerPrefs::SetInt("LaunchedCount", 5);
        PlayerPrefs::SetString("DayBasedRatingTimeStart", kOldTime);
        // Has to come before the dialog opens, since the dialog gives back on closing the scale it
        // found.
        Time::SetTimeScale(scaleBeneath);
        zunk::RatingSystem* prompt = zunk::RatingSystem::Instance();
        prompt->ShowRatingUnconditionaly();
        auto* dialog = prompt->RatingDialogueInstance->GetComponent<zunk::RatingDialogueHandler>();
        // The buttons act according to Type, so it is replaced here with the rule under test,
        // before the step that lets the dialog start.
        dialog->Type = type;
        rt->Step();
        return dialog;
    }
    // Presses the dialog's button through the UI, the way the player does.
    static bool Click(const char* button) {
        GameObject* go = GameObject::Find(std::string("RatingDialogue/Window/") + button);
        // A missing button yields false, so a caller's ASSERT_TRUE fails cleanly instead of
        // dereferencing null.
        if (!go) return false;
        return EventSystem::Click(*go->GetComponent<Button>());
    }
};

TEST_F(RatingDialogueTest, TheTemplateShowsItsTextsAndThreeBoundButtons) {
    Open(Type::LaunchCountBased);
    GameObject* title = GameObject::Find("RatingDialogue/Window/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->GetComponent<engine::Text>()->text.empty());
    for (const char* name : {"RateButton", "RemindMeLaterButton", "NotNowButton"}) {
        SCOPED_TRACE(name);
        GameObject* go = GameObject::Find(std::string("RatingDialogue/Window/") + name);
        ASSERT_NE(go, nullptr);
        Button* button = go->GetComponent<Button>();
        ASSERT_NE(button, nullptr);
        // Exactly one binding: with two, a single click would run the handler twice.
        ASSERT_EQ(button->onClick.GetPersistentEventCount(), 1);
        // The target has to be the handler on the shown instance; a binding still aimed at the
        // template would act on the wrong object.
        EXPECT_EQ(button->onClick.GetPersistentTarget(0),
                  zunk::RatingSystem::Instance()
                      ->RatingDialogueInstance->GetComponent<zunk::RatingDialogueHandler>());
        EXPECT_FALSE(go->GetComponentInChildren<engine::Text>()->text.empty());
    }
}

// The expected store contents after a press, starting from what Open() sets: both flags 1, five
// launches and the old time. With dayStartIsNow the time text must equal the clock at the press,
// otherwise it must still be kOldTime.
struct ButtonCase {
    Type type;
    const char* button;
    int dayFlag;
    int launchFlag;
    int launchedCount;
    bool dayStartIsNow;
    int disabled;
    bool opensStorePage;
};

TEST_F(RatingDialogueTest, EachButtonLeavesTheRulesAsItsRuleSays) {
    // A launch prompt answered with "not now" clears only the launch flag, giving 1, 0 and 5.
    // Event prompts belong to neither rule, so rating or declining leaves both flags, while a
    // reminder restarts both measures. Type None changes nothing.
    const ButtonCase cases[] = {
        // rate and not now: the rule that opened the dialog back to normal mode, measure kept
        {Type::LaunchCountBased, "RateButton", 1, 0, 5, false, 1, true},
        {Type::DayBased, "RateButton", 0, 1, 5, false, 1, true},
        {Type::EventBaseds, "RateButton", 1, 1, 5, false, 1, true},
        {Type::LaunchCountBased, "NotNowButton", 1, 0, 5, false, 0, false},
        {Type::DayBased, "NotNowButton", 0, 1, 5, false, 0, false},
        {Type::EventBaseds, "NotNowButton", 1, 1, 5, false, 0, false},
        // remind me later: reminder mode and the measure restarted
        {Type::LaunchCountBased, "RemindMeLaterButton", 1, 1, 0, false, 0, false},
        {Type::DayBased, "RemindMeLaterButton", 1, 1, 5, true, 0, false},
        {Type::EventBaseds, "RemindMeLaterButton", 1, 1, 0, true, 0, false},
        {Type::None, "RemindMeLaterButton", 1, 1, 5, false, 0, false},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " on " + FieldCodec<Type>::ToText(c.type));
        // Resetting drops the URLs opened by the previous case, so the check for exactly one URL
        // counts this click alone. The data path has to be set again before Open() launches.
        Application::ResetForTests();
        Application::SetPersistentDataPath(dataDir);
        Open(c.type);
        ASSERT_FLOAT_EQ(Time::timeScale(), 0.1f);
        // Taken right before the click with no step between, so it is the same time the press
        // stores.
        const std::string now = ClockText();
        ASSERT_TRUE(Click(c.button));
        // The scale is already back before the next step, while the dialog object itself is only
        // expected to be gone after it.
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        rt->Step();
        EXPECT_EQ(Dialog(), nullptr) << "the dialog is gone";
        EXPECT_EQ(Pref("DayBasedRatingRemindMeLatterStarted"), c.dayFlag);
        EXPECT_EQ(Pref("LaunchCountRemindMeLatterStarted"), c.launchFlag);
        EXPECT_EQ(Pref("LaunchedCount"), c.launchedCount);
        EXPECT_EQ(Text("DayBasedRatingTimeStart"), c.dayStartIsNow ? now : std::string(kOldTime));
        EXPECT_EQ(Pref("RatingSystemDisabled"), c.disabled);
        if (c.opensStorePage) {
            ASSERT_EQ(Application::OpenedUrls().size(), 1u);
            EXPECT_EQ(Application::OpenedUrls()[0], kStorePage);
        } else {
            EXPECT_TRUE(Application::OpenedUrls().empty());
        }
    }
}

TEST_F(RatingDialogueTest, EveryWayOutRestoresTheTimeScale) {
    const char* ways[] = {"rate", "later", "not now", "done", "scene change", "destroyed"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        zunk::RatingDialogueHandler* dialog = Open(Type::DayBased);
        // Slow motion behind the dialog: a second of game time takes ten.
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
        // At scale 0.1 a run of 1.0 second moves game time by about 0.1; the tolerance leaves room
        // for frame granularity.
        const double before = Time::timeAsDouble();
        rt->RunFor(1.0);
        EXPECT_NEAR(Time::timeAsDouble() - before, 0.1, 0.02);

        // A new capture for each way out, so the count of one below belongs to this dialog alone
        // and shows that its teardown ran once.
        LogCapture log;
        // Copied into a string because == on two const char pointers would compare addresses and
        // not text.
        const std::string w = way;
        if (w == "rate")
            dialog->RateButtonPressed();
        else if (w == "later")
            dialog->RemindMeLatterButtonPressed();
        else if (w == "not now")
            dialog->NotNowButtonPressed();
        else if (w == "done")
            dialog->DoneRating();
        else if (w == "destroyed")
            Destroy(&dialog->gameObject());
        else {
            SceneManager::Register("AfterRating", [] {});
            SceneManager::LoadScene("AfterRating");
        }
        rt->Step();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(log.Count("Script was destroyed"), 1);
    }
}

// The prompt reports "GameComplete" while the completion screen holds the game at 0.01: the
// dialog must neither speed the game up behind that screen nor set it running when it closes.
TEST_F(RatingDialogueTest, OverASlowerScreenTheDialogKeepsAndGivesBackThatScreensScale) {
    const char* ways[] = {"rate", "later", "not now"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        // The dialog only ever slows the game: 0.01 is already below its own 0.1, so 0.01 stays.
        // Over a scale of 1.0 it would set 0.1.
        Open(Type::EventBaseds, 0.01f);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
        const std::string w = way;
        ASSERT_TRUE(Click(w == "rate"    ? "RateButton"
                          : w == "later" ? "RemindMeLaterButton"
                                         : "NotNowButton"));
        rt->Step();
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    }
    // A scene change takes the screen beneath away too.
    Open(Type::EventBaseds, 0.01f);
    SceneManager::Register("AfterRating", [] {});
    SceneManager::LoadScene("AfterRating");
    rt->Step();
    // Here the normal scale is right and not the remembered 0.01, because the screen that wanted
    // 0.01 is gone with its scene.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(RatingDialogueTest, TheSixthLaunchOpensTheDialogOverTheFirstScene) {
    // One launch, four more and a last one make six. They span 5 x 0.2 = 1 hour, well under the
    // day rule's 4 hours, so only the launch count can open the dialog.
    Launch();
    for (int i = 0; i < 4; ++i) Launch(0.2);
    Launch(0.2);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->Type, Type::LaunchCountBased);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    ASSERT_TRUE(Click("RateButton"));
    rt->Step();
    EXPECT_EQ(Pref("RatingSystemDisabled"), 1);
    EXPECT_EQ(Pref("LaunchCountRemindMeLatterStarted"), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0], kStorePage);
}

}  // namespace
