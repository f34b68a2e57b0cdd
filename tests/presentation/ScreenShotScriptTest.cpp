/*
 * Drives the screenshot component with simulated keys, mouse and wheel, and records the requested
 * captures in a list so that no image is written. SetUp stores the last image number and installs
 * the recording backend before the component's first frame. The tests then press keys and compare
 * the list, the log, the time scale and the camera transform.
 */
#include "PresentationFixture.h"
#include "platform/core/Time.h"
#include "platform/services/Input.h"
#include "platform/services/ScreenCapture.h"
#include "presentation/ScreenShotScript.h"

using namespace engine;

namespace {

class ScreenShotScriptTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        // Must be stored before the component starts, because it takes its numbering from this
        // preference.
        PlayerPrefs::SetInt("ImageName", 6);
        ScreenCapture::SetBackend([this](const std::filesystem::path& file, int superSize) {
            shots.push_back(file.filename().string() + " x" + std::to_string(superSize));
            // True reports the shot as written, which lets the component log it as done.
            return true;
        });
        tool = GameObject::Create("Main Camera")->AddComponent<zunk::ScreenShotScript>();
        rt->Step();
    }
    void Press(KeyCode key) {
        Input::PressKeyOnce(key);
        rt->RunFrames(2);  // down, then released
    }
    std::vector<std::string> shots;
    zunk::ScreenShotScript* tool = nullptr;
};

TEST_F(ScreenShotScriptTest, FTakesOneNumberedShotPerPress) {
    EXPECT_EQ(tool->imageName, 6);
    for (int i = 0; i < 6; ++i) Press(KeyCode::F);  // over frames with and without a fixed step
    ASSERT_EQ(shots.size(), 6u);
    // The number goes up before the name is made, so a stored 6 gives 7 first and six presses end
    // at 12, which is also stored.
    EXPECT_EQ(shots[0], "Image 7.png x4");
    EXPECT_EQ(shots[5], "Image 12.png x4");
    EXPECT_EQ(PlayerPrefs::GetInt("ImageName", 0), 12);
    EXPECT_TRUE(log.Contains("Taking Screen Shot"));
    EXPECT_TRUE(log.Contains("Done Screen Shot Capture"));
    EXPECT_TRUE(log.Contains("Out of Screen Shot"));
    EXPECT_FALSE(tool->inScreenShot);

    ScreenCapture::SetBackend(nullptr);
    // Without this the "Done" line from the earlier shots would still be found below.
    log.Clear();
    Press(KeyCode::F);
    EXPECT_TRUE(log.Contains("no window to capture"));
    EXPECT_FALSE(log.Contains("Done Screen Shot Capture")) << "a shot not written is not reported done";
}

TEST_F(ScreenShotScriptTest, RecordingShootsAtItsRateUntilStoppedAndPauseHoldsTheGame) {
    Press(KeyCode::I);
    EXPECT_TRUE(tool->StartRecording);
    rt->RunFor(1.0);
    // 12 a second of game time: one every 6th frame at 60 frames a second, the game running on.
    EXPECT_GE(shots.size(), 8u);
    EXPECT_LE(shots.size(), 12u);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(tool->TakingScreenShots);
    Press(KeyCode::O);
    // Read after the key press, since a shot may still fall in the frames that the press itself
    // takes.
    const std::size_t taken = shots.size();
    rt->RunFor(1.0);
    EXPECT_EQ(shots.size(), taken);
    EXPECT_FALSE(tool->TakingScreenShots);

    Press(KeyCode::P);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(log.Contains("Pause"));
    rt->RunFor(1.0);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "held while paused";
    // Key handling has to go on at time scale 0, or the game could not be resumed.
    Press(KeyCode::P);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.Contains("Resume"));
}

TEST_F(ScreenShotScriptTest, MovementFliesTheCameraAndLocksTheCursor) {
    tool->AllowMovement = true;
    tool->LockCurser = true;
    Input::SetKeyState(KeyCode::W, true);
    rt->RunFor(0.5);
    Input::SetKeyState(KeyCode::W, false);
    rt->Step();
    // 10 m in 0.5 s is 20 m a second, or a third of a metre a frame, so the tolerance covers one
    // frame.
    EXPECT_NEAR(tool->transform().position().z, 10.0f, 0.5f);
    EXPECT_TRUE(Input::cursorLocked());

    Input::FeedMouseMotion({0.0f, 200.0f});  // 20 axis units up: clamped at 60 degrees
    rt->Step();
    EXPECT_EQ(tool->rotationY, 60.0f);
    // Looking up is a negative pitch, and -60 reads back as 300.
    EXPECT_NEAR(tool->transform().localEulerAngles().x, 300.0f, 1e-2) << "looking up";

    const Vector3 before = tool->transform().position();
    Input::FeedScrollWheel(1.0f);
    rt->Step();
    EXPECT_FLOAT_EQ(tool->ZoomAmount, 0.1f);
    // 0.1 wheel units at 10 m each, along where the camera looks.
    EXPECT_NEAR(glm::length(tool->transform().position() - before), 1.0f, 1e-3);
    EXPECT_TRUE(log.Contains("Zoom Value 0.1"));
}

}  // namespace
