/*
 * Checks the visible half of the server dialogues: the templates, the watcher components that
 * place them and the handlers behind their buttons. A watcher waits for its WillShow flag in
 * AdInitializer, clears it and instantiates its template; the placed dialogue takes its texts from
 * AdInitializer and stores its marker. Closing a dialogue resets the time scale to 1 and destroys
 * it. The flags are shared static state, so watchers compete for them, and a test that wants to
 * see a decision must read it before a watcher runs.
 */
#include <string>

#include "DialogueAdapterFixture.h"
#include "ads/AdInitializer.h"
#include "ads/DialogueTemplates.h"
#include "ads/InformationDialogueCheck.h"
#include "ads/InformationDialogueHandler.h"
#include "ads/PrivacyPolicyCheck.h"
#include "ads/PrivacyPolicyHandler.h"
#include "ads/ServerDialogues.h"
#include "ads/UpdateDialogueHandler.h"
#include "ads/UpdateDialogueShowTest.h"
#include "frame/ZUNKSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

using engine::Application;
using engine::GameObject;
using engine::PlayerPrefs;
using zunk::AdInitializer;
using zunk::ServerDialogues;

namespace {

// Finds dialogues by object name, since the watchers create them out of the test's reach.
class DialogueWidgetsTest : public adstest::AdsComponentTest {
protected:
    // Clicks the named button the way a pointer would (it must not be covered).
    static bool Click(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        if (!go) return false;
        auto* button = go->GetComponent<engine::Button>();
        // False covers a missing object, an object without a button and a click that did not reach
        // the button, so callers can assert on this single result.
        return button && engine::EventSystem::Click(*button);
    }
    static std::string TextOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        // The marker text keeps a missing label apart from a label that exists but is empty.
        return text ? text->text : "<missing>";
    }
    static int CountNamed(const std::string& name) {
        int n = 0;
        // Adds 1 for each object whose name matches exactly. Counting instead of finding lets a
        // test detect duplicates as well as absence.
        engine::Runtime::Current().ForEachObject([&](GameObject& go) { n += go.name == name; });
        return n;
    }
};

TEST_F(DialogueWidgetsTest, TemplatesAreRegisteredByName) {
    for (const char* name : {zunk::dialogues::kUpdateDialogue, zunk::dialogues::kInformationDialogue,
                             zunk::dialogues::kPrivacyDialogue}) {
        const engine::Prefab* prefab = engine::Prefab::Find(name);
        ASSERT_NE(prefab, nullptr) << name;
        GameObject* root = engine::Instantiate(*prefab);
        ASSERT_NE(root, nullptr) << name;
        // The instance must carry the registered name unchanged, with no suffix for a copy,
        // because the lookups in these tests go by name.
        EXPECT_EQ(root->name, name);
        engine::Destroy(root);
    }
}

// Each watcher turns one decision into exactly one dialogue, however many watchers run.
TEST_F(DialogueWidgetsTest, WatchersPlaceOneDialoguePerDecision) {
    // Two update watchers share one object so that they compete for the same flag. The first to
    // see it must clear it before the other looks, or two dialogues would appear.
    GameObject* watchers = GameObject::Create("Watchers");
    watchers->AddComponent<zunk::UpdateDialogueShowTest>()->UpdateDialogue =
        zunk::dialogues::UpdateDialogueTemplate();
    watchers->AddComponent<zunk::UpdateDialogueShowTest>()->UpdateDialogue =
        zunk::dialogues::UpdateDialogueTemplate();
    auto* info = watchers->AddComponent<zunk::InformationDialogueCheck>();
    info->InformationDialogue = zunk::dialogues::InformationDialogueTemplate();
    auto* privacy = watchers->AddComponent<zunk::PrivacyPolicyCheck>();
    privacy->PrivacyDialogue = zunk::dialogues::PrivacyDialogueTemplate();

    // These frames run with the flags still false. They show that the objects counted later come
    // from the decisions and not from the watchers starting up.
    rt->RunFrames(3);
    EXPECT_EQ(
        CountNamed("UpdateDialogue") + CountNamed("InformationDialogue") + CountNamed("PrivacyDialogue"), 0)
        << "nothing decided, nothing shown";

    // The flags are set by hand, without DecideDialogues, so the test depends on the watchers
    // alone and on no stored marker.
    AdInitializer::WillShowUpdateDialogueOnMainMenu = true;
    AdInitializer::WillShowInformationDialogue = true;
    AdInitializer::WillShowPrivacyDialogue = true;
    rt->RunFrames(3);
    EXPECT_EQ(CountNamed("UpdateDialogue"), 1);
    EXPECT_EQ(CountNamed("InformationDialogue"), 1);
    EXPECT_EQ(CountNamed("PrivacyDialogue"), 1);
    EXPECT_FALSE(AdInitializer::WillShowUpdateDialogueOnMainMenu);
    EXPECT_FALSE(AdInitializer::WillShowInformationDialogue);
    EXPECT_FALSE(AdInitializer::WillShowPrivacyDialogue);
    auto updaters = watchers->GetComponents<zunk::UpdateDialogueShowTest>();
    // The sum is 1 when exactly one of the two watchers holds the instance. Which one wins is left
    // open, as the test does not depend on update order.
    EXPECT_EQ(int{static_cast<bool>(updaters[0]->UpdateDialogueInstance)} +
                  int{static_cast<bool>(updaters[1]->UpdateDialogueInstance)},
              1);
    EXPECT_TRUE(info->InformationDialogueInstance);
    EXPECT_TRUE(privacy->PrivacyDialogueInstance);
}

TEST_F(DialogueWidgetsTest, WatcherWithoutTemplateClearsTheFlagAndPlacesNothing) {
    GameObject::Create("Watcher")->AddComponent<zunk::PrivacyPolicyCheck>();
    AdInitializer::WillShowPrivacyDialogue = true;
    engine::LogCapture log;
    rt->RunFrames(2);
    // The decision is used up even though nothing could be placed. A flag left set would make the
    // watcher try again on later frames.
    EXPECT_FALSE(AdInitializer::WillShowPrivacyDialogue);
    EXPECT_EQ(CountNamed("PrivacyDialogue"), 0);
    EXPECT_TRUE(log.Contains("has no dialogue template"));
}

// The once-per-install markers are stored when the dialogue is on screen, not when it is decided:
// a decision that finds no watcher, or a watcher without its dialogue, leaves the dialogue to
// come back on the next start.
TEST_F(DialogueWidgetsTest, MarkerIsStoredOnlyWhenItsDialogueIsShown) {
    // The three places cover a decision that no one picks up, one picked up by a watcher that has
    // nothing to place, and one that leads to a dialogue on screen.
    enum class Place { NoWatcher, WatcherWithoutTemplate, Watcher };
    // One row describes a dialogue by its marker and three captureless lambdas, which convert to
    // plain function pointers. That lets one loop drive three unrelated component types.
    struct Dialogue {
        const char* name;
        const char* markerKey;
        int markerBefore;  // stored before the start that shows it
        int markerShown;   // stored once it was shown
        void (*load)();
        void (*addWatcher)(GameObject&, bool withTemplate);
        bool (*decided)();
    };
    // A markerBefore of 0 means the key is not written at all, and reading it gives 0. The update
    // row runs the other way round: its counter starts at 1 and showing the dialogue brings it
    // back to 0.
    const Dialogue dialogues[] = {
        {"privacy", "PrivacyPolicy", 0, 1, [] { AdInitializer::ShouldShowPrivacyDialogue = true; },
         [](GameObject& go, bool withTemplate) {
             auto* w = go.AddComponent<zunk::PrivacyPolicyCheck>();
             if (withTemplate) w->PrivacyDialogue = zunk::dialogues::PrivacyDialogueTemplate();
         },
         [] { return AdInitializer::WillShowPrivacyDialogue; }},
        {"information", "InformationVersion3", 0, 1,
         [] {
             AdInitializer::ShouldShowInformationDialogue = true;
             // The version determines the storage key, so 3.0 here has to agree with the
             // InformationVersion3 in this row.
             AdInitializer::InformationDialogueVersion = 3.0f;
         },
         [](GameObject& go, bool withTemplate) {
             auto* w = go.AddComponent<zunk::InformationDialogueCheck>();
             if (withTemplate) w->InformationDialogue = zunk::dialogues::InformationDialogueTemplate();
         },
         [] { return AdInitializer::WillShowInformationDialogue; }},
        // Skip count 1: the counter stands at 1, so this start is the update dialogue's turn.
        {"update", "UpdateDialogueSkip", 1, 0,
         [] {
             zunk::ZUNKSettings::SetBUNDLE_VERSION("1.0");
             AdInitializer::ShouldShowUpdateDialogue = true;
             AdInitializer::UpdateDialogueSkipCount = 1;
             // The live version must be above the app version of 1.0, otherwise the update would
             // not be decided even on its turn.
             AdInitializer::UpdateDialogueVersion = 2.0f;
         },
         [](GameObject& go, bool withTemplate) {
             auto* w = go.AddComponent<zunk::UpdateDialogueShowTest>();
             if (withTemplate) w->UpdateDialogue = zunk::dialogues::UpdateDialogueTemplate();
         },
         [] { return AdInitializer::WillShowUpdateDialogueOnMainMenu; }},
    };
    for (const Dialogue& d : dialogues) {
        for (Place place : {Place::NoWatcher, Place::WatcherWithoutTemplate, Place::Watcher}) {
            SCOPED_TRACE(std::string(d.name) + " place " + std::to_string(static_cast<int>(place)));
            Reinstall();
            // Written after Reinstall, which drops stored values, and before DecideDialogues,
            // which reads them.
            if (d.markerBefore != 0) PlayerPrefs::SetInt(d.markerKey, d.markerBefore);
            d.load();
            ServerDialogues::DecideDialogues();
            // Checked before a watcher exists, because a watcher clears the flag as soon as it
            // runs.
            ASSERT_TRUE(d.decided());
            if (place != Place::NoWatcher)
                d.addWatcher(*GameObject::Create("Watcher"), place == Place::Watcher);
            // Gives the watcher time to place the dialogue and the dialogue time to store its
            // marker.
            rt->RunFrames(3);
            const bool shown = place == Place::Watcher;
            // Without a shown dialogue the marker must be exactly what it was. For the update row
            // that means the counter stays at 1: deciding on its turn does not reset it, showing
            // does.
            EXPECT_EQ(PlayerPrefs::GetInt(d.markerKey), shown ? d.markerShown : d.markerBefore);

            // The next start decides again unless the dialogue was shown.
            Restart();
            d.load();
            ServerDialogues::DecideDialogues();
            // The flag is read straight after deciding, with no frame in between. In the update
            // row a shown dialogue left the counter at 0, so this start moves it to 1 and skips;
            // an unshown one left it at 1, so it is the dialogue's turn again.
            EXPECT_EQ(d.decided(), !shown);
        }
    }
}

// Every way out of a dialogue restores normal speed and removes it; only some open a page.
TEST_F(DialogueWidgetsTest, ButtonsCloseTheDialogueAndOpenTheirPage) {
    // The update button's link is built from this package name, which is why its case looks for
    // the name as a fragment.
    zunk::ZUNKSettings::SetANDROID_PACKAGE("com.zunkgames.zunkdrive");
    AdInitializer::UpdateDialogueText = "Version 2 is here";
    AdInitializer::InformationDialogueHeading = "Weekend Cup";
    AdInitializer::InformationDialogueText = "Double coins all weekend";
    AdInitializer::PrivacyDialogueText = "We use your data for ads";
    AdInitializer::PrivacyDialogueURL = "https://zunkgames.example/privacy";

    struct Case {
        engine::Prefab prefab;
        const char* root;
        const char* button;
        const char* opens;  // a fragment of the link opened, or null for none
    };
    const Case cases[] = {
        {zunk::dialogues::UpdateDialogueTemplate(), "UpdateDialogue", "UpdateNowButton",
         "com.zunkgames.zunkdrive"},
        {zunk::dialogues::UpdateDialogueTemplate(), "UpdateDialogue", "UpdateNotNowButton", nullptr},
        {zunk::dialogues::InformationDialogueTemplate(), "InformationDialogue", "InformationDoneButton",
         nullptr},
        {zunk::dialogues::PrivacyDialogueTemplate(), "PrivacyDialogue", "PrivacyPolicyButton",
         "https://zunkgames.example/privacy"},
        {zunk::dialogues::PrivacyDialogueTemplate(), "PrivacyDialogue", "PrivacyAcceptButton", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Forgets links opened by earlier cases, so the counts below belong to this click alone.
        Application::ResetForTests();
        engine::Instantiate(c.prefab);
        rt->Step();
        // Lowered after the dialogue's first frame, so a scale of 1 afterwards can only be the
        // work of the click.
        engine::Time::SetTimeScale(0.01f);
        ASSERT_TRUE(Click(c.button));
        // The scale must be back within the click itself; no frame runs before this check. The
        // removal is checked one step later, once the destruction has taken effect.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        if (c.opens) {
            // Asserted, not just expected, because the next check reads element 0.
            ASSERT_EQ(Application::OpenedUrls().size(), 1u);
            EXPECT_NE(Application::OpenedUrls()[0].find(c.opens), std::string::npos)
                << Application::OpenedUrls()[0];
        } else {
            EXPECT_TRUE(Application::OpenedUrls().empty());
        }
        rt->Step();
        EXPECT_EQ(CountNamed(c.root), 0);
    }
}

TEST_F(DialogueWidgetsTest, DialoguesShowTheSettingsTexts) {
    // The texts are in place before the dialogues are created, and one step later the labels must
    // carry them instead of the template's own wording.
    AdInitializer::UpdateDialogueText = "Version 2 is here";
    AdInitializer::InformationDialogueHeading = "Weekend Cup";
    AdInitializer::InformationDialogueText = "Double coins all weekend";
    AdInitializer::PrivacyDialogueText = "We use your data for ads";
    engine::Instantiate(zunk::dialogues::UpdateDialogueTemplate());
    engine::Instantiate(zunk::dialogues::InformationDialogueTemplate());
    engine::Instantiate(zunk::dialogues::PrivacyDialogueTemplate());
    rt->Step();
    EXPECT_EQ(TextOf("UpdateDialogueText"), "Version 2 is here");
    EXPECT_EQ(TextOf("InformationDialogueHeading"), "Weekend Cup");
    EXPECT_EQ(TextOf("InformationDialogueText"), "Double coins all weekend");
    EXPECT_EQ(TextOf("PrivacyDialogueText"), "We use your data for ads");
}

TEST_F(DialogueWidgetsTest, HandlersWithoutTheirTextsStillClose) {
    GameObject* bare = GameObject::Create("BareInformation");
    // The handler is added to an empty object, so none of its text references are set. Its start
    // and its closing method both have to cope with that.
    auto* handler = bare->AddComponent<zunk::InformationDialogueHandler>();
    engine::LogCapture log;
    rt->Step();
    // Starts from a fully stopped game, the extreme case of a slowed one, and expects closing to
    // restore normal speed.
    engine::Time::SetTimeScale(0.0f);
    handler->DoneInformation();
    rt->Step();
    EXPECT_EQ(CountNamed("BareInformation"), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The capture began before the handler's first frame, so this covers start-up as well as
    // closing.
    EXPECT_EQ(log.CountErrors(), 0);
}

}  // namespace
