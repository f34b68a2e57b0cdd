/*
 * Covers the interface helpers that slide, show, hide, switch and step through objects. Some act
 * inside SetActive and are checked without a frame in between; others wait on a delay and are
 * sampled shortly before and after it. Objects are often built inactive, so that fields can be set
 * before the enable logic runs. Loops that repeat a scenario destroy its main object at the end of
 * each pass. The last test follows a text sequence through a restart and a slowed clock.
 */
#include "PresentationFixture.h"
#include "frame/QTP_UIFade.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/services/Random.h"
#include "platform/services/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "presentation/DisableOnEnable.h"
#include "presentation/EnableAfterDelay.h"
#include "presentation/EnableOnEnable.h"
#include "presentation/EnableWhenAllEnable.h"
#include "presentation/HideGO.h"
#include "presentation/RandomGameObjectEnabler.h"
#include "presentation/SetState.h"
#include "presentation/TextSequence.h"
#include "presentation/TogleHandler.h"
#include "presentation/UI_SlideIn.h"

using namespace engine;

namespace {

TEST_F(PresentationTest, SlideInStartsBeyondTheEdgeAndEasesToRest) {
    struct Case {
        zunk::SlideType type;
        Vector2 rest;
        Vector2 start;
    };
    const Case cases[] = {
        {zunk::SlideType::FromLeft, {0, 0}, {-1280, 0}},
        {zunk::SlideType::FromRight, {100, 20}, {1380, 20}},
        {zunk::SlideType::FromBottom, {0, 50}, {0, -770}},
        {zunk::SlideType::FromTop, {0, 0}, {0, 720}},
    };
    for (const Case& c : cases) {
        GameObject* panel = GameObject::Create("Panel");
        auto* rect = panel->AddComponent<RectTransform>();
        rect->anchoredPosition = c.rest;
        // Inactive while the component is added, so the slide does not begin before its type is
        // set.
        panel->SetActive(false);
        auto* slide = panel->AddComponent<zunk::UI_SlideIn>();
        slide->slideType = c.type;
        panel->SetActive(true);
        // Checked before any frame: the panel must already be off screen when it is enabled, or it
        // would flash at its rest position.
        EXPECT_EQ(rect->anchoredPosition, c.start) << static_cast<int>(c.type);
        const Vector2 before = rect->anchoredPosition;
        rt->Step();
        // Each frame covers 0.15625 of what is left.
        EXPECT_NEAR(glm::length(rect->anchoredPosition - before), 0.15625f * glm::length(c.start - c.rest),
                    1e-2);
        // Each frame leaves 0.84375 of the distance. From 1280 the first frame covers 200, and
        // after 120 more the remainder is far below the tolerance.
        rt->RunFrames(120);
        EXPECT_NEAR(glm::length(rect->anchoredPosition - c.rest), 0.0f, 1e-3);
        DestroyImmediate(panel);
    }
}

TEST_F(PresentationTest, SlideInSlidesAgainEachShowAndCloseSendsItUp) {
    Screen::SetSize(1920, 1080);
    GameObject* panel = GameObject::Create("Pause");
    auto* rect = panel->AddComponent<RectTransform>();
    auto* slide = panel->AddComponent<zunk::UI_SlideIn>();
    EXPECT_EQ(rect->anchoredPosition, Vector2(0, -1080)) << "the screen's own size";
    rt->RunFrames(120);
    panel->SetActive(false);
    // The slide must return to the original rest position, not take the place where it was last
    // seen as a new one.
    panel->SetActive(true);
    EXPECT_NEAR(rect->anchoredPosition.y, -1080.0f, 1e-2) << "shown again, slides again";
    // 120 frames are 2 s of real time but only 0.02 s of game time, so a slide on scaled time
    // would hardly have moved.
    Time::SetTimeScale(0.01f);
    rt->RunFrames(120);
    EXPECT_NEAR(rect->anchoredPosition.y, 0.0f, 1e-2) << "a paused game does not hold the slide";
    slide->CloseWindow();
    rt->RunFrames(120);
    EXPECT_NEAR(rect->anchoredPosition.y, 1350.0f, 1e-2);
}

TEST_F(PresentationTest, RandomEnablerShowsEveryObjectOnceARoundNeverTwiceInARow) {
    // Several seeds, because a single order could meet the rules by chance.
    for (std::uint32_t seed : {1u, 7u, 42u, 2024u}) {
        Random::Seed(seed);
        GameObject* tips = GameObject::Create("Tips");
        tips->AddComponent<CanvasGroup>();
        auto* fade = tips->AddComponent<zunk::QTP_UIFade>();
        auto* enabler = tips->AddComponent<zunk::RandomGameObjectEnabler>();
        std::vector<GameObject*> objects;
        for (int i = 0; i < 3; ++i) {
            objects.push_back(GameObject::Create("Tip" + std::to_string(i), &tips->transform()));
            enabler->Objects.push_back(objects.back());
        }
        enabler->DelayPerGameObject = 2.0f;
        rt->Step();
        std::vector<int> shown;
        auto record = [&] {
            // Counting the active objects as well as noting the index catches two tips shown
            // together, or none.
            int active = -1, count = 0;
            for (int i = 0; i < 3; ++i)
                if (objects[static_cast<std::size_t>(i)]->activeSelf()) active = i, ++count;
            ASSERT_EQ(count, 1);
            // Stores a tip only when it differs from the last one, so a repeat in a row leaves the
            // list short of ten.
            if (shown.empty() || shown.back() != active) shown.push_back(active);
        };
        record();
        // A change every 2 s: fade out, then 1.5 s later fade in on the next object.
        for (int change = 0; change < 9; ++change) {
            // Fade outs begin at 2, 4, 6 s and so on, with the swap 1.5 s after each. The samples
            // fall at 2.5 and 3.6 s, then 4.5 and 5.6 s; 0.9 + 1.1 keeps them in step with the 2 s
            // cycle.
            Run(change == 0 ? 2.5 : 0.9);
            EXPECT_TRUE(fade->TextOut) << "fading out before the change";
            Run(1.1);
            EXPECT_TRUE(fade->TextIn);
            record();
        }
        ASSERT_EQ(shown.size(), 10u) << "a new object every change, never the same twice in a row";
        // Entries 0 to 8 form three full rounds. The tenth opens a fourth round and is not checked
        // here.
        for (std::size_t round = 0; round + 3 <= 9; round += 3) {
            std::vector<int> three(shown.begin() + static_cast<long>(round),
                                   shown.begin() + static_cast<long>(round) + 3);
            std::sort(three.begin(), three.end());
            EXPECT_EQ(three, (std::vector<int>{0, 1, 2})) << "seed " << seed << ": all three before a repeat";
        }
        DestroyImmediate(tips);
    }
}

TEST_F(PresentationTest, RandomEnablerWithOneOrNoObjectDoesNotRotate) {
    for (bool dontAnimate : {true, false}) {
        GameObject* tips = GameObject::Create("Tips");
        auto* enabler = tips->AddComponent<zunk::RandomGameObjectEnabler>();
        enabler->DontAnimateIfSingleObject = dontAnimate;
        GameObject* only = GameObject::Create("Only");
        // Starts hidden, so the check below shows that the component turned it on.
        only->SetActive(false);
        enabler->Objects.push_back(only);
        rt->Step();
        EXPECT_TRUE(only->activeSelf());
        EXPECT_FALSE(enabler->IsInvoking("ChangeGameObject"));
        DestroyImmediate(tips);
    }
    GameObject* empty = GameObject::Create("Empty");
    empty->AddComponent<zunk::RandomGameObjectEnabler>();
    rt->Step();
    EXPECT_TRUE(log.Contains("Objects is empty"));
}

TEST_F(PresentationTest, SetStateSetsTheBoolAndResetsItUnlessDurationIsNegative) {
    // One expectation serves both passes: with 3 the bool is cleared at 0.5 + 3 = 3.5 s, while
    // with -1 it is still set at the end.
    for (float duration : {3.0f, -1.0f}) {
        GameObject* driver = GameObject::Create("Driver");
        auto* animator = driver->AddComponent<Animator>();
        animator->AddParameter("LookLeft", AnimatorParameterType::Bool);
        auto* state = driver->AddComponent<zunk::SetState>();
        state->Anim = animator;
        state->Delay = 0.5f;
        state->Duration = duration;
        Run(0.45);
        EXPECT_FALSE(animator->GetBool("LookLeft"));
        Run(0.1);
        EXPECT_TRUE(animator->GetBool("LookLeft"));
        Run(3.0);
        EXPECT_EQ(animator->GetBool("LookLeft"), duration < 0.0f) << duration;
        Run(10.0);
        EXPECT_EQ(animator->GetBool("LookLeft"), duration < 0.0f) << duration;
        DestroyImmediate(driver);
    }
}

TEST_F(PresentationTest, ShowAndHideHelpers) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* reward = GameObject::Create("Reward");
    reward->SetActive(false);
    b->SetActive(false);
    GameObject* watcher = GameObject::Create("Watcher");
    auto* when = watcher->AddComponent<zunk::EnableWhenAllEnable>();
    GameObject* gone = GameObject::Create("Gone");
    // The third entry is destroyed before the first frame, so the list holds a dead reference when
    // it is checked.
    when->ToCheck = {a, b, gone};
    when->ToEnable = {reward};
    when->SelfDestructAfter = true;
    DestroyImmediate(gone);
    Ref<GameObject> watching(watcher);
    rt->RunFrames(3);
    EXPECT_FALSE(reward->activeSelf());
    b->SetActive(true);
    rt->Step();
    EXPECT_TRUE(reward->activeSelf()) << "a removed object does not hold the others back";
    // Self-removal is given one more frame after the reward appears before it is checked.
    rt->Step();
    EXPECT_FALSE(watching);

    GameObject* later = GameObject::Create("Later");
    later->SetActive(false);
    auto* delayed = GameObject::Create("Delayed")->AddComponent<zunk::EnableAfterDelay>();
    // The empty reference must be skipped without keeping the real object from being enabled.
    delayed->Objects = {later, Ref<GameObject>()};
    delayed->Delay = 1.0f;
    Run(0.95);
    EXPECT_FALSE(later->activeSelf());
    Run(0.1);
    EXPECT_TRUE(later->activeSelf());

    GameObject* window = GameObject::Create("Window");
    window->SetActive(false);
    window->AddComponent<zunk::EnableOnEnable>()->ToEnable = {a};
    window->AddComponent<zunk::DisableOnEnable>()->ToDisable = {b};
    // With a off and b still on from above, both helpers have a visible change to make as the
    // window opens.
    a->SetActive(false);
    window->SetActive(true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    auto* hide = GameObject::Create("Banner")->AddComponent<zunk::HideGO>();
    hide->HideGameObject();
    // Sampled at 2.9 and 3.1 s, around a hide 3 s after the call.
    Run(2.9);
    EXPECT_TRUE(hide->gameObject().activeSelf());
    Run(0.2);
    EXPECT_FALSE(hide->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("GO is Banner"));
}

TEST_F(PresentationTest, TogleHandlerFollowsTheToggle) {
    GameObject* go = GameObject::Create("Sound");
    auto* toggle = go->AddComponent<Toggle>();
    auto* handler = go->AddComponent<zunk::TogleHandler>();
    GameObject* on = GameObject::Create("OnIcon");
    GameObject* off = GameObject::Create("OffIcon");
    handler->OnOn = on;
    handler->OnOff = off;
    rt->Step();
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    // The field is set directly, and the icons are compared after the next frame.
    toggle->isOn = true;
    rt->Step();
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // With one icon destroyed, switching off must still hide the other.
    DestroyImmediate(off);
    toggle->isOn = false;
    rt->Step();
    EXPECT_FALSE(on->activeSelf()) << "a missing one is skipped";
}

}  // namespace

namespace {

// The start countdown: each text for its step, the last one kept, and from the first again when
// shown again (a restarted level); at a pause screen's time scale it waits.
TEST_F(PresentationTest, TextSequenceStepsThroughItsTextsFromTheFirstEachTimeItShows) {
    auto* go = engine::GameObject::Create("CountDown");
    go->AddComponent<engine::Text>();
    auto* sequence = go->AddComponent<zunk::TextSequence>();
    sequence->Texts = {"3", "2", "1", "GO!"};
    // Reads the component afresh on each call, so it gives the text at that moment.
    const auto shown = [&] { return go->GetComponent<engine::Text>()->text; };
    Run(0.1);
    EXPECT_EQ(shown(), "3");
    Run(1.5);
    EXPECT_EQ(shown(), "2");
    Run(3.0);
    EXPECT_EQ(shown(), "GO!");
    Run(5.0);
    EXPECT_EQ(shown(), "GO!") << "the last text stays";

    go->SetActive(false);
    // The first text must be back as soon as the object is enabled, before any frame has run.
    go->SetActive(true);
    EXPECT_EQ(shown(), "3");
    engine::Time::SetTimeScale(0.01f);
    // 3 s at this scale are 0.03 s of game time, too little to leave the first text.
    Run(3.0);
    EXPECT_EQ(shown(), "3") << "paused";
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace
