/*
 * Lays out UI elements on a canvas, draws them into a hidden OpenGL window and checks the pixels
 * read back. The fixture opens the window and builds the canvas; a test adds elements, then one
 * helper draws the frame and stores a snapshot in a shared image that the pixel and ink helpers
 * sample. The snapshot goes stale as soon as the scene changes, so a test must draw again before
 * probing. Drawing does not clear the frame, so a test that draws twice clears in between.
 */
#include "platform/uidraw/UiPass.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/EngineReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/uidraw/UiSprites.h"
#include "platform/window/HiddenWindow.h"
#include "platform/window/Window.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vector2;

struct Rgb {
    int r, g, b;
};

// A hidden window with a runtime, its frame cleared to a dark grey.
class UiPassTest : public ::testing::Test {
protected:
    // The window has to open first, because the pass and the gl calls need its context. If opening
    // fails, the ASSERT leaves here early and gtest skips the test body.
    void SetUp() override {
        engine::ResetEngineState(engine::ProcessStart::NewDevice);
        std::string error;
        window = engine::Window::Open(windowtest::Hidden(kWidth, kHeight), &error);
        ASSERT_TRUE(window) << error;
        pass = std::make_unique<engine::UiPass>();
        glViewport(0, 0, kWidth, kHeight);
        // 0.1 of 255 is 25.5, which is why IsBackground looks for 26 with a tolerance of 2.
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        pass.reset();  // its GL objects go before the context
        window.reset();
        engine::ResetEngineState(engine::ProcessStart::NewDevice);
    }

    GameObject* Place(const std::string& name, Rect r) {
        auto* go = GameObject::Create(name, &canvas->transform());
        // This local rt hides the fixture's runtime of the same name.
        auto* rt = go->AddComponent<engine::RectTransform>();
        // With both anchors and the pivot in the bottom left corner, the anchored position is the
        // rectangle's lower left corner and sizeDelta its full size, both in canvas units.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = r.min();
        rt->sizeDelta = r.size();
        return go;
    }
    void DrawAndRead() {
        ASSERT_TRUE(pass->Draw(rt, kWidth, kHeight));
        image = window->ReadPixels();
        ASSERT_EQ(image.width, kWidth);
    }
    Rgb PixelAt(int x, int y) const {
        // Four bytes per pixel, rows from the top: pixel (0, 1) starts at byte 640 * 4 = 2560.
        const std::uint8_t* p = &image.bytes[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The window pixel at a canvas point (the canvas is 1280×720 on a 640×360 window).
    Rgb CanvasPixel(Vector2 p) const {
        // Canvas y runs upwards and image rows run downwards, hence the flip: canvas (200, 150) is
        // pixel (100, 285).
        return PixelAt(static_cast<int>(p.x / 2), static_cast<int>((720 - p.y) / 2));
    }
    static bool IsBackground(Rgb c) {
        return std::abs(c.r - 26) <= 2 && std::abs(c.g - 26) <= 2 && std::abs(c.b - 26) <= 2;
    }
    // Pixels differing from the background in a canvas rectangle.
    int InkIn(Rect r) const {
        int ink = 0;
        // The flip makes yMax the first row. Rect{700, 400, 400, 120} covers rows 100 to 159 and
        // columns 350 to 549, so 12000 pixels.
        for (int y = static_cast<int>((720 - r.yMax()) / 2); y < static_cast<int>((720 - r.yMin()) / 2); ++y)
            for (int x = static_cast<int>(r.xMin() / 2); x < static_cast<int>(r.xMax() / 2); ++x)
                if (!IsBackground(PixelAt(x, y))) ++ink;
        return ink;
    }

    // The factor 2 and the 720 in CanvasPixel and InkIn rest on this size; change them together.
    static constexpr int kWidth = 640, kHeight = 360;
    engine::Runtime rt;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::UiPass> pass;
    GameObject* canvas = nullptr;
    engine::RgbaImage image;
};

TEST_F(UiPassTest, ImageColourAtItsPlaceAndTextInkOnlyInsideItsRect) {
    Place("Red", Rect{100, 100, 200, 100})->AddComponent<engine::Image>()->color = Color{1, 0, 0, 1};
    const Rect textRect{700, 400, 400, 120};
    auto* label = Place("Label", textRect)->AddComponent<engine::Text>();
    label->text = "Hello ZUNK";
    label->fontSize = 48;
    label->color = Color::white();
    label->alignment = engine::TextAnchor::MiddleCenter;
    DrawAndRead();

    const Rgb red = CanvasPixel({200, 150});
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(red.b, 0);
    // The box spans x 100 to 300, so these two probes lie 10 canvas units outside its left and
    // right edges.
    EXPECT_TRUE(IsBackground(CanvasPixel({90, 150})));
    EXPECT_TRUE(IsBackground(CanvasPixel({310, 150})));

    EXPECT_GT(InkIn(textRect), 300);
    // Nothing outside the label but the red box.
    EXPECT_EQ(InkIn(Rect{640, 0, 640, 400}), 0);
    EXPECT_EQ(InkIn(Rect{640, 520, 640, 200}), 0);
    EXPECT_EQ(InkIn(Rect{0, 300, 640, 420}), 0);
    // Rectangles and text share the atlas: one draw call.
    EXPECT_EQ(pass->lastDrawCalls(), 1u);
}

TEST_F(UiPassTest, TranslucentPanelsBlendOverWhatIsDrawn) {
    Place("White", Rect{0, 0, 640, 720})->AddComponent<engine::Image>()->color = Color::white();
    GameObject* faded = Place("Faded", Rect{0, 0, 1280, 720});
    faded->AddComponent<engine::Image>()->color = Color{0, 0, 1, 1};
    // The group's alpha halves the opaque blue: over white, red is 255 / 2, about 128, and blue
    // stays 255; over the background, red is 26 / 2 = 13 and blue 127.5 + 13, about 140.
    faded->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    DrawAndRead();
    const Rgb overWhite = CanvasPixel({300, 300});
    EXPECT_NEAR(overWhite.r, 128, 3);
    EXPECT_EQ(overWhite.b, 255);
    const Rgb overBackground = CanvasPixel({1000, 300});
    EXPECT_NEAR(overBackground.r, 13, 3);
    EXPECT_NEAR(overBackground.b, 140, 3);
}

TEST_F(UiPassTest, SpritePicturesAndLaterGlyphsReachTheScreen) {
    engine::Texture picture;  // red on the left, blue on the right
    picture.width = 2;
    picture.height = 1;
    picture.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    engine::UiSprites::Provide("test/two-colours", picture);
    Place("Picture", Rect{100, 100, 400, 200})->AddComponent<engine::Image>()->sprite = "test/two-colours";
    const Rect textRect{700, 400, 400, 120};
    auto* label = Place("Label", textRect)->AddComponent<engine::Text>();
    label->fontSize = 40;
    label->color = Color::white();
    label->text = "a";
    DrawAndRead();
    // The picture spans x 100 to 500. Both probes sit near its outer edges, far from the seam at
    // 300 where filtering could mix the colours.
    const Rgb left = CanvasPixel({120, 200}), right = CanvasPixel({480, 200});
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.b, 0);
    EXPECT_EQ(right.r, 0);
    EXPECT_EQ(right.b, 255);
    EXPECT_EQ(pass->lastDrawCalls(), 2u);  // the picture, then the atlas
    const int before = InkIn(textRect);

    // Glyphs first drawn in a later frame are uploaded then.
    glClear(GL_COLOR_BUFFER_BIT);
    // Six visible glyphs replace one, five of them not drawn before in this test, so missing
    // uploads would leave too little ink for the threshold below.
    label->text = "a \u00C5\u00DF\u20AC WQ";
    DrawAndRead();
    EXPECT_GT(InkIn(textRect), before * 3);

    // A picture replaced under the same name shows the new one.
    picture.rgba = {0, 255, 0, 255, 0, 255, 0, 255};
    // The left texel had no green before, so a green of 255 at the same probe can only come from
    // the new pixels.
    engine::UiSprites::Provide("test/two-colours", picture);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawAndRead();
    EXPECT_EQ(CanvasPixel({120, 200}).g, 255);
    engine::UiSprites::Reset();
}

}  // namespace
