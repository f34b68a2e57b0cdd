/*
 * Checks window opening, pixel read-back, fullscreen switching and shader building against an
 * OpenGL context. Window::Open gives a result that tests false on failure and writes the reason to
 * a string, so the tests look at both the result and the text. The shader tests share a fixture
 * that keeps a small hidden window open, because GL calls need a current context.
 */
#include "platform/window/Window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/window/GlShader.h"
#include "platform/window/HiddenWindow.h"
#include "support/ScopedEnv.h"

namespace {

using engine::Window;
using engine::WindowOptions;

using windowtest::Hidden;

TEST(Window, ClearedColourReadsBackTopRowFirst) {
    std::string error;
    auto window = Window::Open(Hidden(64, 64), &error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->DrawableSize().width, 64);
    EXPECT_EQ(window->DrawableSize().height, 64);

    glViewport(0, 0, 64, 64);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The top quarter red, so the row order shows.
    glEnable(GL_SCISSOR_TEST);
    // GL counts scissor rows from the bottom, so y 48 to 63 is the top quarter of the window.
    // ReadPixels gives the top row first, which puts the red in image rows 0 to 15; without the
    // flip it would sit in rows 48 to 63.
    glScissor(0, 48, 64, 16);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    engine::RgbaImage image = window->ReadPixels();
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 64);
    ASSERT_EQ(image.bytes.size(), 64u * 64u * 4u);
    auto pixel = [&](int x, int y) {
        // Rows are packed without padding, four bytes a pixel: (63, 15) starts at byte (15 * 64 +
        // 63) * 4 = 4092.
        const std::uint8_t* p = &image.bytes[(static_cast<std::size_t>(y) * 64 + x) * 4];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
               std::to_string(p[3]);
    };
    EXPECT_EQ(pixel(0, 0), "255,0,0,255");
    // Rows 15 and 16 lie on either side of the colour boundary, so a shift by a single row fails
    // here.
    EXPECT_EQ(pixel(63, 15), "255,0,0,255");
    EXPECT_EQ(pixel(0, 16), "0,0,255,255");
    EXPECT_EQ(pixel(63, 63), "0,0,255,255");
    window->Swap();
}

TEST(Window, SizeOutOfRangeIsRefusedWithTheSize) {
    // Zero, negative and too large: the message must hold the size as it was asked for, for
    // example "64x-1".
    for (auto [w, h] : {std::pair{0, 64}, std::pair{64, -1}, std::pair{20000, 64}}) {
        std::string error;
        EXPECT_FALSE(Window::Open(Hidden(w, h), &error));
        EXPECT_NE(error.find(std::to_string(w) + "x" + std::to_string(h)), std::string::npos) << error;
    }
}

using testutil::ScopedEnv;

// Runs in a process of its own (see tests/CMakeLists.txt): once a window has opened, SDL keeps its
// display connection for the life of the process.
TEST(WindowFreshProcess, NoDisplayFailsWithTheReason) {
    ScopedEnv display("DISPLAY", ":65000");
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    for (const char* driver : {"x11", static_cast<const char*>(nullptr)}) {
        // Named: that driver's failure. Not named: SDL's fallback to off-screen drawing is refused.
        ScopedEnv named("SDL_VIDEODRIVER", driver);
        std::string error;
        EXPECT_FALSE(Window::Open(Hidden(64, 64), &error));
        // rfind with position 0 can match only at the very start, so this tests the prefix and
        // leaves the rest of the message free.
        EXPECT_EQ(error.rfind("no display for a window", 0), 0u) << error;
    }
}

TEST(Window, FullscreenTogglesAndBack) {
    std::string error;
    auto window = Window::Open(Hidden(64, 64), &error);
    ASSERT_TRUE(window) << error;
    EXPECT_FALSE(window->IsFullscreen());
    window->ToggleFullscreen();
    EXPECT_TRUE(window->IsFullscreen());
    window->ToggleFullscreen();
    EXPECT_FALSE(window->IsFullscreen());
}

class GlShaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window_ = Window::Open(Hidden(16, 16), &error);
        // A fatal failure in SetUp makes googletest skip the test body, so no shader is built
        // without a context.
        ASSERT_TRUE(window_) << error;
    }
    // A fixture member outlives the shaders local to a test body, so the context is still there
    // when they are destroyed.
    std::unique_ptr<Window> window_;
};

// Both uniforms and the attribute feed the output. A GLSL linker may drop unused ones, and their
// lookup would then give -1.
const char* kVertex = R"(
in vec2 position;
uniform vec2 offset;
void main() { gl_Position = vec4(position + offset, 0.0, 1.0); }
)";
const char* kFragment = R"(
uniform vec4 colour;
out vec4 fragColour;
void main() { fragColour = colour; }
)";

TEST_F(GlShaderTest, BuildsAndFindsUniformsAndAttributes) {
    engine::GlShader shader;
    std::string error;
    ASSERT_TRUE(shader.Build("flat", kVertex, kFragment, &error)) << error;
    EXPECT_TRUE(shader.Valid());
    EXPECT_GE(shader.Uniform("colour"), 0);
    EXPECT_GE(shader.Uniform("offset"), 0);
    EXPECT_EQ(shader.Uniform("missing"), -1);
    EXPECT_GE(shader.Attribute("position"), 0);

    // Ownership of the program passes to the new object, and the old one must report itself
    // invalid.
    engine::GlShader moved = std::move(shader);
    EXPECT_FALSE(shader.Valid());
    EXPECT_TRUE(moved.Valid());
}

TEST_F(GlShaderTest, FailuresNameTheShaderTheStageAndTheLog) {
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* expected;
    };
    const Case cases[] = {
        {"void main() { gl_Position = undefinedThing; }", kFragment,
         "broken: the vertex shader does not compile: "},
        {kVertex, "out vec4 c; void main() { c = vec4(1.0) + ; }",
         "broken: the fragment shader does not compile: "},
        // Compiles, but a stage without main does not link.
        {kVertex, "out vec4 c; void paint() { c = vec4(1.0); }", "broken: the program does not link: "},
    };
    for (const Case& c : cases) {
        engine::GlShader shader;
        std::string error;
        EXPECT_FALSE(shader.Build("broken", c.vertex, c.fragment, &error));
        EXPECT_FALSE(shader.Valid());
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        // A message longer than the expected prefix shows that the driver's own log was appended.
        EXPECT_GT(error.size(), std::string(c.expected).size()) << "no driver log in: " << error;
    }
}

}  // namespace
