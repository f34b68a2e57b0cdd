/*
 * Checks how a capture request becomes a backend call with a resolved path and a limited super
 * size, and how Screen keeps its size. The fixture points the data path at a temporary folder and
 * resets the static ScreenCapture and Application state around each of its tests, so a backend set
 * in one does not carry into the next. Its log capture then lets a test count what was reported.
 */
#include "platform/services/ScreenCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/services/Screen.h"

namespace engine {
namespace {

class ScreenCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenCapture::ResetForTests();
        Application::SetPersistentDataPath(dir.path());
    }
    void TearDown() override {
        ScreenCapture::ResetForTests();
        Application::ResetForTests();
    }
    // The folder is a fixture member, so it is deleted after TearDown has already reset the data
    // path that pointed at it.
    testutil::TempDir dir;
    LogCapture log;
};

TEST_F(ScreenCaptureTest, HeadlessRefusesWithOneLine) {
    EXPECT_FALSE(ScreenCapture::Capture("Image 1.png", 4));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no window to capture")) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains("Image 1.png"));
}

TEST_F(ScreenCaptureTest, BackendGetsTheResolvedFileAndABoundedSuperSize) {
    std::vector<std::pair<std::filesystem::path, int>> calls;
    bool answer = true;
    // The lambda holds calls and answer by reference, so changing answer later makes the same
    // backend report failure.
    ScreenCapture::SetBackend([&](const std::filesystem::path& file, int superSize) {
        calls.emplace_back(file, superSize);
        return answer;
    });
    EXPECT_TRUE(ScreenCapture::Capture("Image 2.png", 4));
    EXPECT_TRUE(ScreenCapture::Capture((dir.path() / "abs.png").string(), 0));
    EXPECT_TRUE(ScreenCapture::Capture("big.png", 1000));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair(dir.path() / "Image 2.png", 4))
        << "relative names go to the data folder";
    // An absolute path passes through unchanged, while super size 0 is raised to 1.
    EXPECT_EQ(calls[1], std::make_pair(dir.path() / "abs.png", 1));
    EXPECT_EQ(calls[2].second, ScreenCapture::kMaxSuperSize);
    EXPECT_EQ(log.CountErrors(), 2) << "each super size out of range is named";

    log.Clear();
    answer = false;
    EXPECT_FALSE(ScreenCapture::Capture("Image 3.png", 1)) << "a failed write is not a success";
    EXPECT_TRUE(log.Contains("could not write"));
    EXPECT_FALSE(ScreenCapture::Capture("", 1));
    // Three successful calls and the failed Image 3.png make four.
    EXPECT_EQ(calls.size(), 4u) << "an empty name never reaches the backend";
}

TEST(Screen, DefaultsToTheReferenceSizeAndRefusesEmptySizes) {
    Screen::ResetForTests();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    Screen::SetSize(1920, 1080);
    LogCapture log;
    Screen::SetSize(0, 1080);
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(Screen::width(), 1920);
    Screen::ResetForTests();
    EXPECT_EQ(Screen::width(), 1280);
}

}  // namespace
}  // namespace engine
