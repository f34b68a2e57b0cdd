/*
 * Steps the fade components through simulated time and checks their direction flags and the
 * CanvasGroup alpha around each turning point. The samples lie about 0.05 s before and after an
 * expected change, which leaves room for whole-frame rounding. FadeInOut changes the alpha itself,
 * while FadeInOutAdvanced drives a QTP_UIFade on the same object.
 */
#include "PresentationFixture.h"
#include "frame/QTP_UIFade.h"
#include "platform/ui/CanvasGroup.h"
#include "presentation/FadeInOut.h"
#include "presentation/FadeInOutAdvanced.h"

using namespace engine;

namespace {

TEST_F(PresentationTest, FadeInOutPulsesTwoSecondsEachWay) {
    GameObject* panel = GameObject::Create("Hint");
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 1.0f;
    auto* pulse = panel->AddComponent<zunk::FadeInOut>();
    pulse->TextIn = true;  // Start turns it to fading out whatever the scene set
    rt->Step();
    EXPECT_TRUE(pulse->TextOut);
    // With the step above this makes 1 s in total, half of a two second fade, hence alpha 0.5.
    Run(1.0 - 1.0 / 60);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3);
    Run(1.05);
    EXPECT_TRUE(pulse->TextIn) << "turned at clear";
    Run(2.05);
    EXPECT_TRUE(pulse->TextOut) << "and at opaque";
    EXPECT_LT(group->alpha, 1.0f) << "the turn at the top falls in the same frame";
}

// Count 1: in after 1 s, out 2 s later, the object gone 1 s after that.
TEST_F(PresentationTest, FadeInOutAdvancedShowsCountTimesThenRemovesItself) {
    GameObject* panel = GameObject::Create("Notice");
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    auto* fade = panel->AddComponent<zunk::QTP_UIFade>();
    auto* shows = panel->AddComponent<zunk::FadeInOutAdvanced>();
    shows->Count = 1;
    shows->SelfDestructAfter = true;
    // The Ref turns false once the object is destroyed. The raw component pointers must not be
    // read after that point.
    Ref<GameObject> alive(panel);
    Run(0.95);
    EXPECT_FALSE(fade->TextIn);
    Run(0.1);
    EXPECT_TRUE(fade->TextIn) << "fades in at 1 s";
    Run(1.9);
    EXPECT_TRUE(fade->TextIn);
    // Reached at 2.95 s, so a fade that began at 1 s is complete before the fade out at 3 s.
    EXPECT_EQ(group->alpha, 1.0f);
    Run(0.1);
    EXPECT_TRUE(fade->TextOut) << "fades out at 3 s";
    EXPECT_EQ(shows->currentCount, 1);
    Run(0.9);
    EXPECT_TRUE(alive) << "still there while fading out";
    Run(0.1);
    EXPECT_FALSE(alive) << "removed at 4 s";
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(PresentationTest, FadeInOutAdvancedRepeatsAndKeepsItsObjectWithoutSelfDestruct) {
    GameObject* panel = GameObject::Create("Notice");
    panel->AddComponent<CanvasGroup>();
    auto* fade = panel->AddComponent<zunk::QTP_UIFade>();
    auto* shows = panel->AddComponent<zunk::FadeInOutAdvanced>();
    shows->Count = 2;
    Ref<GameObject> alive(panel);
    Run(4.05);  // in 1, out 3, in again 4
    EXPECT_TRUE(fade->TextIn);
    // The total is now 6.05 s: the second show began at 4 s and fades out 2 s later, at 6 s.
    Run(2.0);
    EXPECT_TRUE(fade->TextOut);
    EXPECT_EQ(shows->currentCount, 2);
    Run(5.0);
    EXPECT_TRUE(alive);
    EXPECT_FALSE(shows->IsInvoking()) << "no third show";
}

}  // namespace
