/*
 * Drives small UI components through a real Runtime, frame by frame, and checks what ends up in
 * the widgets and the log. The component tests build their objects by hand and prepare them before
 * stepping the runtime, because the components do their work during a frame. The last test needs
 * no frames: it checks the form of class-wide id texts and that Restart brings a changed one back.
 */
#include <regex>

#include "FrameFixture.h"
#include "frame/CoinsDiamondsDisplayCount.h"
#include "frame/Constants.h"
#include "frame/LoadingAnimationSelector.h"
#include "frame/QTP_UIFade.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

struct FadeCase {
    const char* name;
    float startAlpha;
    bool fadeOutFirst;  // FadeOut then FadeIn in the same frame
    bool fadeIn;
    float scale;
    int frames;
    float expectAlpha;
};

// A frame is 1/60 s and the speed 1.5 per second, so opacity moves 0.025 a frame: 20 frames give
// 0.5, and 10 frames lift 0.5 to 0.75. Falling from 0.2 reaches 0 after 8 frames; the other 52
// prove the clamp.
TEST_F(FrameTest, FadeMovesOpacityWithinItsLimits) {
    const FadeCase cases[] = {
        {"full fade in takes 1/1.5 s", 0.0f, false, true, 1.0f, 40, 1.0f},
        {"half way", 0.0f, false, true, 1.0f, 20, 0.5f},
        {"fade out", 1.0f, false, false, 1.0f, 20, 0.5f},
        {"fade out pushes against 0", 0.2f, false, false, 1.0f, 60, 0.0f},
        {"already opaque stays opaque", 1.0f, false, true, 1.0f, 30, 1.0f},
        {"out then in in one frame fades in", 0.5f, true, true, 1.0f, 10, 0.75f},
        {"a paused game freezes the fade", 0.3f, false, true, 0.0f, 60, 0.3f},
    };
    for (const FadeCase& c : cases) {
        Time::SetTimeScale(c.scale);
        GameObject* panel = GameObject::Create(c.name);
        auto* group = panel->AddComponent<CanvasGroup>();
        group->alpha = c.startAlpha;
        auto* fade = panel->AddComponent<zunk::QTP_UIFade>();
        // Both calls come before a frame runs, so the later FadeIn must cancel the pending
        // FadeOut.
        if (c.fadeOutFirst) fade->FadeOut();
        if (c.fadeIn)
            fade->FadeIn();
        else
            fade->FadeOut();
        for (int i = 0; i < c.frames; ++i) {
            rt->Step();
            ASSERT_GE(group->alpha, 0.0f) << c.name;
            ASSERT_LE(group->alpha, 1.0f) << c.name;
        }
        EXPECT_NEAR(group->alpha, c.expectAlpha, 1e-4) << c.name;
        EXPECT_EQ(fade->FadeSpeed, 1.5f);
        EXPECT_EQ(fade->TextIn, c.fadeIn) << "the flags stay set at the limit";
        Destroy(panel);
    }
}

TEST_F(FrameTest, FadeWithoutACanvasGroupDoesNothing) {
    auto* fade = GameObject::Create("bare")->AddComponent<zunk::QTP_UIFade>();
    fade->FadeIn();
    LogCapture log;
    rt->RunFrames(5);
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(FrameTest, BalanceDisplayUpdatesTheWidgetsThatAreSet) {
    PlayerPrefs::SetInt("TotalCoins", 1250);
    PlayerPrefs::SetInt("TotalDiamonds", 12);
    GameObject* go = GameObject::Create("wallet");
    auto* diamonds = GameObject::Create("diamonds")->AddComponent<Text>();
    auto* display = go->AddComponent<zunk::CoinsDiamondsDisplayCount>();
    display->DiamondsCountDisplay = diamonds;
    rt->Step();
    EXPECT_EQ(std::string(diamonds->text), "12") << "a display without a coin widget still shows diamonds";
    // The display's field is left as it was while the widget's object goes away, which is what the
    // next two frames exercise.
    Destroy(&diamonds->gameObject());
    LogCapture log;
    rt->RunFrames(2);
    EXPECT_EQ(log.CountErrors(), 0) << "a destroyed widget reads as unset";
}

TEST_F(FrameTest, LoadingIconSelectorShowsTheChosenIconAndNagsUntilFinalized) {
    GameObject* holder = GameObject::Create("Icons");
    for (const char* name : {"Wheel", "Tyre", "Helmet"}) {
        GameObject* icon = GameObject::Create(name, &holder->transform());
        icon->tag = "AnimatedIcon";
    }
    // A fourth child without the tag: GetLength staying at 3 shows that the tag, not the child
    // count, decides.
    GameObject::Create("Untagged", &holder->transform());
    auto* selector = holder->AddComponent<zunk::LoadingAnimationSelector>();
    // The index counts from 0 in child order, so 1 picks Tyre out of Wheel, Tyre, Helmet.
    selector->LoadedAnimationIndex = 1;
    LogCapture log;
    rt->RunFrames(3);
    EXPECT_EQ(log.Count("Havent Finalized Loading Screen Animation Yet !!"), 3);
    EXPECT_EQ(selector->names, (std::vector<std::string>{"Wheel", "Tyre", "Helmet"}));
    EXPECT_FALSE(holder->transform().Find("Wheel")->gameObject().activeSelf());
    EXPECT_TRUE(holder->transform().Find("Tyre")->gameObject().activeSelf());
    EXPECT_EQ(selector->GetLength(), 3);

    CallMethod(*selector, "Finalize");
    log.Clear();
    rt->RunFrames(3);
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_EQ(selector->names, (std::vector<std::string>{"Tyre"}));
    // Tyre and Untagged remain, so Finalize removed the two tagged icons that were not chosen.
    EXPECT_EQ(holder->transform().childCount(), 2) << "the untagged child stays";
}

TEST_F(FrameTest, AdColonyIdTextsHaveTheirForms) {
    struct Case {
        const std::string& value;
        const char* pattern;
    };
    // regex_match tests the whole text, so an id with extra characters fails too.
    for (Case c : {Case{zunk::Constants::AppID, "app[0-9a-f]{18}"},
                   Case{zunk::Constants::InterstitialZoneID, "vz[0-9a-f]{18}"},
                   Case{zunk::Constants::CurrencyZoneID, "vz[0-9a-f]{22}"},
                   Case{zunk::Constants::BannerZoneID, "vz[0-9a-f]{18}"}})
        EXPECT_TRUE(std::regex_match(c.value, std::regex(c.pattern))) << c.value;
    // A copy, not a reference, since the next line overwrites the class-wide text.
    std::string original = zunk::Constants::AppID;
    zunk::Constants::AppID = "replaced by the settings";
    Restart();
    EXPECT_EQ(zunk::Constants::AppID, original);
}

}  // namespace
