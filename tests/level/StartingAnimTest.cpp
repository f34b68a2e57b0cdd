#include <gtest/gtest.h>

#include "game/ProcessReset.h"
#include "level/StartingAnim.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

// The title shot: the intro camera and its panel for five seconds of game time, then the
// level's camera and in-play interface, slowed with the game.
TEST(StartingAnimTest, ShowsTheShotForFiveSecondsThenTheLevelsViewAndInterface) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        zunk::ResetProcessState(ProcessStart::NewDevice);
        Runtime rt;
        GameObject* animCam = GameObject::Create("AnimCam");
        GameObject* panel = GameObject::Create("StartingPanel");
        GameObject* mainCam = GameObject::Create("MainCam");
        GameObject* gpui = GameObject::Create("GPUI");
        animCam->SetActive(false);
        panel->SetActive(false);
        auto* anim = GameObject::Create("Intro")->AddComponent<zunk::StartingAnim>();
        anim->AnimCam = animCam;
        anim->StartingPanel = panel;
        anim->MainCam = mainCam;
        anim->GPUI = gpui;
        Time::SetTimeScale(scale);
        auto expectIntro = [&](bool intro) {
            EXPECT_EQ(animCam->activeSelf(), intro);
            EXPECT_EQ(panel->activeSelf(), intro);
            EXPECT_EQ(mainCam->activeSelf(), !intro);
            EXPECT_EQ(gpui->activeSelf(), !intro);
        };
        rt.Step();
        expectIntro(true);
        rt.RunFor(4.9 / scale);
        expectIntro(true);
        rt.RunFor(0.2 / scale);
        expectIntro(false);
        rt.RunFor(10.0);
        expectIntro(false);
        Time::SetTimeScale(1.0f);
    }
}

}  // namespace
