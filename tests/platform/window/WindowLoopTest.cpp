/*
 * Tests the path from real time to a drawn and saved frame: how many game steps elapsed time is
 * worth, how the loop runs steps, draw passes and quitting, and how a picture is enlarged and
 * written as PNG. The fixture gives the loop a small hidden window and a temporary folder.
 * Screenshot, Capture and WritePng return an optional problem, empty on success and otherwise
 * holding the message. FrameStats and Input are shared beyond the loop, so a test that changes
 * them by hand puts them back.
 */
#include "platform/window/WindowLoop.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/FrameStats.h"
#include "platform/services/Input.h"
#include "platform/services/TempDir.h"
#include "platform/window/FramePacer.h"
#include "platform/window/HiddenWindow.h"
#include "platform/window/PngFile.h"
#include "platform/window/Window.h"

namespace {

using namespace engine;

TEST(FramePacer, StepsWholeFramesAndCapsTheCatchUp) {
    struct Case {
        std::vector<double> elapsed;  // real seconds between calls
        std::vector<int> frames;
    };
    const double f = 1.0 / 60.0;
    // Time short of a whole frame is carried over: 2.5 frames give 2 steps, and the half left plus
    // another half gives 1. After the one-second stall, 60 frames' worth, the next call gives just
    // 1, so the excess is not kept. Negative and NaN times count as nothing and must not spoil the
    // carried remainder.
    const Case cases[] = {
        {{f, f, f}, {1, 1, 1}},
        {{f / 2, f / 2, f / 2, f / 2}, {0, 1, 0, 1}},  // a 120 Hz display steps every other draw
        {{2.5 * f, 0.5 * f}, {2, 1}},
        {{1.0, f}, {FramePacer::kMaxCatchUp, 1}},  // a stall is made up only in part, then dropped
        {{-1.0, std::nan(""), f}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // A pacer remembers its remainder, so each case needs a fresh one.
        FramePacer pacer;
        std::vector<int> got;
        for (double e : c.elapsed) got.push_back(pacer.Advance(e));
        EXPECT_EQ(got, c.frames);
    }
    // A cap of 30 allows 33.3 ms a frame; with 10 ms already used, 23.3 ms are left to wait. Once
    // the time is used up the wait is 0, not negative.
    EXPECT_DOUBLE_EQ(FramePacer::WaitBeforeDraw(30.0, 0.01), 1.0 / 30.0 - 0.01);
    EXPECT_EQ(FramePacer::WaitBeforeDraw(30.0, 0.5), 0.0);
    EXPECT_EQ(FramePacer::WaitBeforeDraw(-1.0, 0.0), 0.0) << "no cap";
    EXPECT_EQ(FramePacer::WaitBeforeDraw(0.0, 0.0), 0.0);
}

class WindowLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = Window::Open(windowtest::Hidden(96, 48), &error);
        ASSERT_TRUE(window) << error;
        // The loop is built on the window and declared after it, so it is destroyed first. Being
        // optional, it can also be ended early by a test.
        loop.emplace(*window);
        dir = temp.path();
    }

    testutil::TempDir temp;
    std::filesystem::path dir;
    std::unique_ptr<Window> window;
    std::optional<WindowLoop> loop;
};

// The PNG's size from its header, and its bytes.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    // A PNG starts with an 8-byte signature, then the IHDR chunk's length and name, 4 bytes each,
    // so the width is at byte 16 and the height at 20. A missing or short file fails the read and
    // gives {0, 0}.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    // PNG numbers have the high byte first: 0, 0, 1, 32 is 256 + 32 = 288, the width of a 96-pixel
    // frame captured at 3.
    auto be = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {be(16), be(20)};
}

TEST_F(WindowLoopTest, RunStepsTheGameAndDrawsThePassesInOrder) {
    std::vector<std::string> calls;
    // The passes refer to locals of this test, but the loop outlives them, so nothing may draw
    // after the test body ends.
    loop->AddDrawPass("scene", [&](int w, int h) {
        calls.push_back("scene " + std::to_string(w) + "x" + std::to_string(h));
    });
    loop->AddDrawPass("ui", [&](int, int) { calls.push_back("ui"); });
    int steps = 0;
    WindowLoop::Game game;
    game.running = [&] { return steps < 3; };
    game.step = [&] { ++steps; };
    game.quit = [&] { ADD_FAILURE() << "nobody closed the window"; };
    loop->Run(game);
    EXPECT_EQ(steps, 3);
    // The number of draws is left open because it depends on real time; the order within the first
    // one does not.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "scene 96x48");
    EXPECT_EQ(calls[1], "ui");
}

TEST_F(WindowLoopTest, TheOverlayTimesAreMeasuredWhileTheLoopLives) {
    EXPECT_TRUE(FrameStats::Current().timed);
    // Ending the loop must clear the shared stats, or old timings would still look live.
    loop.reset();
    EXPECT_FALSE(FrameStats::Current().timed);
    EXPECT_EQ(FrameStats::Current().stepMs, 0.0);
}

TEST_F(WindowLoopTest, ClosingTheWindowQuitsTheGameOnce) {
    bool running = true;
    int quits = 0;
    WindowLoop::Game game;
    game.running = [&] { return running; };
    game.step = [] {};
    game.quit = [&] {
        ++quits;
        // The quit callback itself makes running false, which lets Run return.
        running = false;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // This event goes through SDL's queue, because Run collects its own events; it must be pushed
    // before Run starts.
    SDL_PushEvent(&quit);
    loop->Run(game);
    EXPECT_EQ(quits, 1);
}

// F3 goes through the frame's input, so a scripted press toggles the overlay as a player's does.
TEST_F(WindowLoopTest, F3PressedInAFrameTogglesTheOverlayOnce) {
    // The overlay flag is shared, so its value is kept here and restored at the end.
    const bool shown = FrameStats::Current().overlayShown;
    Input::Reset();
    Input::PressKeyOnce(KeyCode::F3);
    for (int frame = 0; frame < 3; ++frame) {
        // BeginFrame has to come first: it makes the scripted press part of the frame that
        // AfterStep then looks at.
        Input::BeginFrame(1.0f / 60.0f);
        loop->AfterStep();
    }
    EXPECT_NE(FrameStats::Current().overlayShown, shown);
    FrameStats::Current().overlayShown = shown;
    Input::Reset();
}

TEST_F(WindowLoopTest, ScreenshotIsTheFrameJustDrawn) {
    loop->AddDrawPass("red", [](int, int) {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    const auto file = dir / "shot.png";
    auto problem = loop->Screenshot(file);
    ASSERT_FALSE(problem) << *problem;
    EXPECT_EQ(PngSize(file), (std::pair{96, 48}));

    // What was drawn is what the pass left: read it back the way the screenshot does.
    loop->Draw();
    RgbaImage image = window->ReadPixels();
    // Four bytes a pixel, red first. A fatal check, since the lines below index into the bytes.
    ASSERT_EQ(image.bytes.size(), 96u * 48u * 4u);
    EXPECT_EQ(image.bytes[0], 255);
    EXPECT_EQ(image.bytes[1], 0);

    // A missing folder is reported by name, not created.
    auto missing = loop->Screenshot(dir / "no-such-folder" / "shot.png");
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("no-such-folder"), std::string::npos) << *missing;
    EXPECT_NE(missing->find("does not exist"), std::string::npos) << *missing;
}

TEST_F(WindowLoopTest, CaptureWritesTheFrameEnlargedWithoutShowingIt) {
    // Left half red, right half blue, so the enlarged picture shows each pixel repeated in place.
    loop->AddDrawPass("halves", [](int w, int h) {
        glEnable(GL_SCISSOR_TEST);
        // glClear obeys the scissor box, so each clear fills just its half. Using w - w / 2 for
        // the right half leaves no gap when the width is odd.
        glScissor(0, 0, w / 2, h);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(w / 2, 0, w - w / 2, h);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Scissoring is state of the GL context and would clip later drawing if left on.
        glDisable(GL_SCISSOR_TEST);
    });
    for (int superSize : {1, 3}) {
        const auto file = dir / ("capture" + std::to_string(superSize) + ".png");
        auto problem = loop->Capture(file, superSize);
        ASSERT_FALSE(problem) << *problem;
        EXPECT_EQ(PngSize(file), (std::pair{96 * superSize, 48 * superSize}));
    }
    for (int refused : {0, 9}) {
        auto problem = loop->Capture(dir / "refused.png", refused);
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find("super size " + std::to_string(refused)), std::string::npos) << *problem;
    }
    // 4000 * 5 = 20000 is over the limit while 100 * 5 = 500 is not: one side too long is enough
    // to refuse, and no file may be left behind.
    SDL_SetWindowSize(static_cast<SDL_Window*>(window->Native()), 4000, 100);
    auto huge = loop->Capture(dir / "huge.png", 5);
    ASSERT_TRUE(huge);
    EXPECT_NE(huge->find("20000x500 is more than 16384 pixels a side"), std::string::npos) << *huge;
    EXPECT_FALSE(std::filesystem::exists(dir / "huge.png"));
}

TEST(PngFile, EnlargedRepeatsEachPixelInPlace) {
    // Two pixels side by side, red then blue, on two rows (the second one dark).
    RgbaImage small{2, 2, {255, 0, 0, 255, 0, 0, 255, 255, 1, 1, 1, 255, 2, 2, 2, 255}};
    RgbaImage big = Enlarged(small, 3);
    ASSERT_EQ(big.width, 6);
    ASSERT_EQ(big.height, 6);
    ASSERT_EQ(big.bytes.size(), 6u * 6u * 4u);
    // Reads just the red byte, at (y * 6 + x) * 4, so the blue pixel shows up as 0.
    auto red = [&](int x, int y) {
        return static_cast<int>(big.bytes[(static_cast<std::size_t>(y) * 6 + x) * 4]);
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(red(x, y), 255) << x << "," << y;
        for (int x = 3; x < 6; ++x) EXPECT_EQ(red(x, y), 0) << x << "," << y;
    }
    // Rows 3 to 5 repeat the second source row: column 0 comes from its first pixel, and column 5
    // from its second, as 5 / 3 = 1.
    for (int y = 3; y < 6; ++y) {
        EXPECT_EQ(red(0, y), 1);
        EXPECT_EQ(red(5, y), 2);
    }
}

TEST(PngFile, RefusesAnEmptyPicture) {
    // A default image has no pixels; the refusal must name the file and leave nothing on disk.
    auto problem = WritePng(RgbaImage{}, std::filesystem::temp_directory_path() / "never.png");
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("never.png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "never.png"));
}

}  // namespace
