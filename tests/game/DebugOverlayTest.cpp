// The F3 read-out: its figures, and its canvas kept across scene changes and made again after a
// restart, never made while it is not asked for.
#include "game/DebugOverlay.h"

#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "game/App.h"
#include "game/GameDrawing.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"

namespace {

using gametest::GameTest;

// Times are rounded to two decimals and rates to whole numbers: 59.6 becomes 60 and 0.414 becomes
// 0.41. The third argument is the figure after the plus sign, kept apart from the scene's 13 draw
// calls instead of added to them.
TEST(DebugOverlayCaption, NamesEachFigureWithItsUnit) {
    engine::FrameStats frame;
    frame.framesPerSecond = 59.6;
    frame.stepsPerSecond = 60.0;
    frame.updateMs = 0.414;
    frame.physicsMs = 1.2;
    frame.drawMs = 8.3;
    engine::RenderStats scene;
    scene.drawCalls = 13;
    EXPECT_EQ(zunk::DebugOverlay::Caption(frame, scene, 1),
              "60 fps (60 steps/s) | update 0.41 ms | physics 1.20 ms | draw 8.30 ms | draw calls 13 + 1");
}

TEST(RenderQualityForLevel, CarriesEveryKnobAndTheAntiAliasingInForce) {
    engine::QualityLevel level;
    level.shadows = false;
    level.shadowMapSize = 1024;
    level.resolutionScale = 0.75f;
    level.antiAliasing = 4;
    // The level asks for 4 samples while 2 is passed as the count in force, so the result must be
    // 2. The other knobs come straight from the level.
    const engine::RenderQuality quality = zunk::RenderQualityFor(level, 2);
    EXPECT_FALSE(quality.shadows);
    EXPECT_EQ(quality.shadowMapSize, 1024);
    EXPECT_FLOAT_EQ(quality.resolutionScale, 0.75f);
    EXPECT_EQ(quality.antiAliasing, 2) << "a change waiting for its expensive part keeps the old samples";
}

class DebugOverlayTest : public GameTest {};

TEST_F(DebugOverlayTest, ShownOnlyWhenAskedKeptAcrossScenesAndMadeAgainAfterARestart) {
    zunk::App app(Config());
    ASSERT_TRUE(app.Boot());
    app.RunFrames(2);
    zunk::DebugOverlay overlay;
    engine::FrameStats frame;
    const engine::RenderStats scene;
    // The frame still has its default overlayShown here, so this call must leave the scene without
    // a canvas.
    overlay.Refresh(frame, scene, 0);
    EXPECT_EQ(engine::GameObject::Find("DebugOverlay"), nullptr) << "not made until it is shown";

    frame.overlayShown = true;
    frame.framesPerSecond = 30;
    overlay.Refresh(frame, scene, 0);
    engine::GameObject* label = engine::GameObject::Find("DebugOverlayText");
    ASSERT_NE(label, nullptr);
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // and leaves the other figures free.
    EXPECT_EQ(label->GetComponent<engine::Text>()->text.rfind("30 fps", 0), 0u);

    engine::SceneManager::LoadScene("gametest.Menu");
    app.RunFrames(2);
    overlay.Refresh(frame, scene, 0);
    EXPECT_NE(engine::GameObject::Find("DebugOverlay"), nullptr) << "a scene change keeps it";

    frame.overlayShown = false;
    overlay.Refresh(frame, scene, 0);
    EXPECT_EQ(engine::GameObject::Find("DebugOverlay"), nullptr) << "hidden again";

    // The same overlay object lives through the restart while its canvas is hidden, so the next
    // shown Refresh has to build a canvas in the new runtime and not rely on anything from the old
    // one.
    ASSERT_TRUE(app.Restart());
    app.RunFrames(2);
    frame.overlayShown = true;
    overlay.Refresh(frame, scene, 0);
    EXPECT_NE(engine::GameObject::Find("DebugOverlayText"), nullptr) << "the new runtime gets its own";
    app.Quit();
}

}  // namespace
