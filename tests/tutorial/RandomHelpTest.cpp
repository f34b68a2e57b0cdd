/*
 * Checks a component that rotates tips on a text label with a fade between them, and a simpler one
 * that shows a single random line. Make builds one object with the label, its fade parts and the
 * rotator; the tests then step the runtime by the tip delay and the fade-out time and read the
 * label. The random source has to be seeded before the frame in which a component makes its first
 * draw. Tests that loop destroy their object before building the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frame/QTP_UIFade.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/FreshRuntime.h"
#include "tutorial/RandomHelp.h"
#include "tutorial/RandomText.h"

namespace {

using engine::GameObject;
using zunk::RandomHelp;

constexpr float kDelay = 2.0f;  // s between tips

class RandomHelpTest : public testsupport::FreshRuntimeTest {
protected:
    RandomHelpTest() : FreshRuntimeTest("random-help") {}
    // The random source is static and outlives the runtime, so a seed must not carry over into the
    // next test.
    void TearDown() override {
        engine::Random::ResetForTests();
        FreshRuntimeTest::TearDown();
    }
    // The component first acts on the next frame, so a test can still change a setting after this
    // call, as the zero delay below does.
    RandomHelp* Make(std::vector<std::string> tips, bool dontAnimateSingle = true) {
        GameObject* go = GameObject::Create("Tips");
        text = go->AddComponent<engine::Text>();
        group = go->AddComponent<engine::CanvasGroup>();
        fade = go->AddComponent<zunk::QTP_UIFade>();
        auto* help = go->AddComponent<RandomHelp>();
        help->texts = std::move(tips);
        help->DelayPerText = kDelay;
        help->DontAnimateIfSingleObject = dontAnimateSingle;
        return help;
    }
    // The tips in the order they come on screen, from the start.
    std::vector<std::string> Shown(int count) {
        std::vector<std::string> seen;
        rt->RunFrames(1);
        seen.push_back(text->text);
        // Each change starts with a fade-out; the next tip is there a fade-out time later.
        rt->RunFor(RandomHelp::kFadeOutTime + 0.1);
        // The wait above puts each reading 0.1 s after a swap: with a change beginning every 2 s,
        // sample n is taken at 2n + fade-out + 0.1 s, when the new tip should be in place.
        while (static_cast<int>(seen.size()) < count) {
            rt->RunFor(kDelay);
            seen.push_back(text->text);
        }
        return seen;
    }

    engine::Text* text = nullptr;
    engine::CanvasGroup* group = nullptr;
    zunk::QTP_UIFade* fade = nullptr;
};

// Every cycle shows every tip once; the first of a new cycle is never the tip just shown.
TEST_F(RandomHelpTest, EachCycleIsAPermutationAndNoTipFollowsItself) {
    for (std::uint32_t seed : {1u, 2u, 3u, 42u, 1234u}) {
        SCOPED_TRACE(seed);
        engine::Random::Seed(seed);
        Make({"A", "B", "C", "D"});
        const std::vector<std::string> seen = Shown(12);
        for (int cycle = 0; cycle < 3; ++cycle) {
            // Twelve samples of four tips make three slices; cycle 1 covers indices 4 to 7. A
            // repeat within a slice would leave a tip missing from the set.
            const std::set<std::string> tips(seen.begin() + cycle * 4, seen.begin() + cycle * 4 + 4);
            EXPECT_EQ(tips, (std::set<std::string>{"A", "B", "C", "D"})) << "cycle " << cycle;
        }
        // Pairs 3-4 and 7-8 cross a cycle border, where the set check alone would miss a repeat.
        for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << i;
        engine::DestroyImmediate(GameObject::Find("Tips"));
    }
}

// The tips come from the game's one seeded random source: the same seed, the same order.
TEST_F(RandomHelpTest, TheSameSeedShowsTheSameTips) {
    const std::vector<std::string> tips = {"A", "B", "C", "D", "E", "F"};
    engine::Random::Seed(7);
    Make(tips);
    const std::vector<std::string> first = Shown(8);
    engine::DestroyImmediate(GameObject::Find("Tips"));
    engine::Random::Seed(7);
    // Takes the first draw by hand to learn which tip it picks. That uses up a number, so the
    // source is seeded again before the component runs.
    const int expectedFirst = engine::Random::Range(0, static_cast<int>(tips.size()));
    engine::Random::Seed(7);
    Make(tips);
    EXPECT_EQ(Shown(8), first);
    EXPECT_EQ(first[0], tips[static_cast<std::size_t>(expectedFirst)]) << "the first draw is the tip shown";
}

TEST_F(RandomHelpTest, ATipChangesWithAFadeOutAndIn) {
    auto* help = Make({"A", "B", "C"});
    rt->RunFrames(1);
    const std::string first = text->text;
    EXPECT_EQ(help->HelpIndex >= 0, true);
    // At 2.1 s the change has begun but the fade-out is still running. A further fade-out time
    // brings the swap and the fade-in.
    rt->RunFor(kDelay + 0.1);
    EXPECT_TRUE(fade->TextOut);
    EXPECT_EQ(text->text, first) << "the old tip fades out first";
    EXPECT_LT(group->alpha, 1.0f);
    rt->RunFor(RandomHelp::kFadeOutTime);
    EXPECT_TRUE(fade->TextIn);
    EXPECT_NE(text->text, first);
}

TEST_F(RandomHelpTest, ASingleTipIsShownOnceWithoutFading) {
    for (bool dontAnimate : {true, false}) {
        SCOPED_TRACE(dontAnimate);
        engine::LogCapture log;
        auto* help = Make({"Only"}, dontAnimate);
        rt->RunFrames(1);
        rt->RunFor(3 * kDelay);
        EXPECT_EQ(text->text, "Only");
        EXPECT_EQ(help->HelpIndex, 0);
        EXPECT_FALSE(fade->TextOut);
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
        EXPECT_EQ(log.Contains("one tip cannot rotate"), !dontAnimate);
        engine::DestroyImmediate(GameObject::Find("Tips"));
    }
}

TEST_F(RandomHelpTest, BadSettingsAreReportedAndNeverHang) {
    {
        engine::LogCapture log;
        auto* help = Make({});
        rt->RunFrames(1);
        rt->RunFor(kDelay * 2);
        EXPECT_EQ(help->HelpIndex, -1);
        EXPECT_EQ(help->GetRandomIndex(), -1);
        EXPECT_TRUE(log.Contains("no tips to show"));
        engine::DestroyImmediate(GameObject::Find("Tips"));
    }
    {
        engine::LogCapture log;
        auto* help = Make({"A", "B"});
        // Set before the first frame, where the start finds the zero, logs it and falls back to 5
        // s.
        help->DelayPerText = 0.0f;
        rt->RunFrames(1);
        EXPECT_TRUE(log.Contains("DelayPerText 0"));
        EXPECT_FLOAT_EQ(help->DelayPerText, 5.0f);
        // A list that grew after the start gets marks for its new tips.
        help->texts.push_back("C");
        // The start saw two tips; this call must extend the marks to three, or index 2 would have
        // none.
        const int r = help->GetRandomIndex();
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 3);
        EXPECT_EQ(help->Checked.size(), 3u);
    }
}

TEST_F(RandomHelpTest, AllDoneOnlyOnceEveryTipWasShownInThisCycle) {
    auto* help = Make({"A", "B", "C"});
    // The marks are set by hand and no frame runs. A tip counts as not yet shown while its mark
    // equals FreeBit, so with every mark true, flipping FreeBit opens a fresh cycle without
    // clearing the list.
    help->Checked = {true, true, false};
    EXPECT_FALSE(help->AllDone());
    help->Checked = {true, true, true};
    EXPECT_TRUE(help->AllDone());
    help->FreeBit = true;  // a new cycle: the marks now mean not yet shown
    EXPECT_FALSE(help->AllDone());
}

TEST_F(RandomHelpTest, RandomTextShowsOneOfItsLinesDrawnFromTheSeededSource) {
    const std::vector<std::string> lines = {"one", "two", "three", "four", "five"};
    engine::Random::Seed(11);
    // Peeks at the draw, then seeds again so the component repeats it on its first frame.
    const int expected = engine::Random::Range(0, static_cast<int>(lines.size()));
    engine::Random::Seed(11);
    GameObject* go = GameObject::Create("Line");
    auto* label = go->AddComponent<engine::Text>();
    go->AddComponent<zunk::RandomText>()->Texts = lines;
    rt->RunFrames(1);
    EXPECT_EQ(label->text, lines[static_cast<std::size_t>(expected)]);

    engine::LogCapture log;
    GameObject* empty = GameObject::Create("Empty");
    auto* blank = empty->AddComponent<engine::Text>();
    blank->text = "kept";
    empty->AddComponent<zunk::RandomText>();
    rt->RunFrames(1);
    EXPECT_EQ(blank->text, "kept");
    EXPECT_TRUE(log.Contains("no lines to choose from"));
}

}  // namespace
