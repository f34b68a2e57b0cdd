/*
 * Checks how SDL events turn into engine keys, axes, canvas positions and button clicks, using
 * events built by hand. The fixture opens a hidden window, ties a WindowEvents to it and builds a
 * one-button menu; its helpers fill an SDL_Event and pass it to Handle directly, not through SDL's
 * queue. Key, pointer and axis state is read from the static Input after Frame has stepped the
 * runtime, while clicks, fullscreen changes and close requests can be seen as soon as Handle
 * returns. Input is shared by the whole process, so the engine is reset on both sides of a test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/EngineReset.h"
#include "platform/core/FrameStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/HiddenWindow.h"
#include "platform/window/KeyMap.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvents.h"

namespace {

using namespace engine;

TEST(KeyMap, SdlKeysBecomeEngineKeys) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // The mapping is many to one: both enter keys give Return, and the Back key gives Escape. Keys
    // the engine has no code for must give None, not a neighbouring code, as F13 just past F12
    // shows.
    const Case cases[] = {
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_w, KeyCode::W},
        {SDLK_a, KeyCode::A},
        {SDLK_s, KeyCode::S},
        {SDLK_d, KeyCode::D},
        {SDLK_z, KeyCode::Z},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F5, KeyCode::F5},
        {SDLK_F11, KeyCode::F11},
        {SDLK_F12, KeyCode::F12},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_F13, KeyCode::None},
        {SDLK_CAPSLOCK, KeyCode::None},
    };
    // Comparing names makes a failure print readable keys, and SDL's own name tells which row
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(KeyName(KeyFromSdl(c.sdl)), KeyName(c.key)) << SDL_GetKeyName(c.sdl);
}

// A hidden 640x360 window, half the canvas's 1280x720, with a Play button centred on the canvas.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState(ProcessStart::NewDevice);
        std::string error;
        window = Window::Open(windowtest::Hidden(640, 360), &error);
        // A fatal failure here skips the test body, so no test runs with a null window.
        ASSERT_TRUE(window) << error;
        events.emplace(*window);

        auto* canvas = GameObject::Create("Menu");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        auto* go = GameObject::Create("Play", &canvas->transform());
        auto* rect = go->AddComponent<RectTransform>();
        // With anchors and pivot at zero, the position is the button's lower left corner, measured
        // from the canvas's lower left corner. The button covers x 540 to 740 and y 310 to 410, so
        // its centre is (640, 360).
        rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
        rect->pivot = {0.0f, 0.0f};
        rect->anchoredPosition = {540, 310};
        rect->sizeDelta = {200, 100};
        go->AddComponent<Image>();
        // The listener holds the fixture's pointer, so it must not fire once the fixture is gone.
        go->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }
    // Runs even when SetUp failed; resetting the empty optional then does nothing. The event
    // handler goes first, while its window is still open.
    void TearDown() override {
        events.reset();
        ResetEngineState(ProcessStart::NewDevice);
    }

    void Send(SDL_Event event) { events->Handle(event); }
    void Key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.type = e.type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Send(e);
    }
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are separate members of the SDL_Event union, so the type
        // decides which one is filled. The button argument has no effect on a motion.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        Send(e);
    }
    // Unlike the mouse's pixels, SDL gives finger positions as fractions of the window, 0 to 1
    // with y down: (0.5, 0.5) is pixel (320, 180) here.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }
    // Sticks use the whole signed range; triggers rest at 0 and reach 32767 when fully pulled.
    void PadAxis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        Send(e);
    }
    void PadButton(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.type = e.type;
        e.cbutton.button = button;
        Send(e);
    }
    void Frame() { rt.Step(); }

    // Members are destroyed in reverse order, so events goes before the window it was built on.
    // Keep the window declared first.
    Runtime rt;
    std::unique_ptr<Window> window;
    std::optional<WindowEvents> events;
    int clicks = 0;
};

TEST_F(WindowInputTest, KeysReachInputAndRepeatsAreNotNewPresses) {
    Key(SDLK_LEFT, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // The key is still held, so the repeat must leave GetKey true without raising GetKeyDown
    // again.
    Key(SDLK_LEFT, true, true);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow)) << "a repeat is no new press";
    Key(SDLK_LEFT, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    Key(SDLK_CAPSLOCK, true);  // no engine key: ignored
    Frame();
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(WindowInputTest, MouseIsInCanvasUnitsAndClicksTheButtonUnderIt) {
    // Window (320, 180) is the canvas's centre (640, 360), y up.
    Mouse(SDL_MOUSEMOTION, 320, 180);
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector2(640, 360));
    Mouse(SDL_MOUSEBUTTONDOWN, 320, 180);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Mouse(SDL_MOUSEBUTTONUP, 322, 178);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 1);
    // The release moves the pointer too, with no motion event: x is 322 * 2 = 644 and y is (360 -
    // 178) * 2 = 364.
    EXPECT_EQ(Input::mousePosition(), Vector2(644, 364));

    // Pressed on the button, released beside it: no click. The right button never clicks.
    Mouse(SDL_MOUSEBUTTONDOWN, 320, 180);
    // Window (10, 10) is canvas (20, 700), well outside the button.
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    Mouse(SDL_MOUSEBUTTONDOWN, 320, 180, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONUP, 320, 180, SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_EQ(clicks, 1);
    // Press and release both came before this one Frame, yet the press is still reported. SDL
    // numbers the right button 3; Input calls it 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(WindowInputTest, TheCanvasFollowsTheWindowsSize) {
    // 640x360 holds the 1280x720 canvas at half size; a square window letterboxes it.
    EXPECT_EQ(events->ToCanvas({320, 180}), Vector2(640, 360));
    // The test passes no resize event to Handle, so the conversion has to pick up the new size by
    // itself.
    SDL_SetWindowSize(static_cast<SDL_Window*>(window->Native()), 400, 400);
    ASSERT_EQ(window->WindowSize().width, 400);
    EXPECT_EQ(events->ToCanvas({200, 200}), Vector2(640, 360));
    // The scale is 400 / 1280 = 0.3125, which makes the canvas 225 pixels high and leaves bars of
    // (400 - 225) / 2 = 87.5 above and below.
    EXPECT_EQ(events->ToCanvas({0, 87.5f}), Vector2(0, 720)) << "the top left corner of the canvas";
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 200);
    Mouse(SDL_MOUSEBUTTONUP, 200, 200);
    // No Frame comes before this check: the listener runs while the release is being handled.
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInputTest, TheFirstFingerIsThePointerUntilItLifts) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 8, 0.0f, 0.0f);  // a second finger: ignored
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The second finger's corner would have been canvas (0, 720); the pointer stays with finger 7.
    EXPECT_EQ(Input::mousePosition(), Vector2(640, 360));
    Finger(SDL_FINGERUP, 8, 0.0f, 0.0f);
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the other finger lifting changes nothing";
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInputTest, GamepadSteersThrottlesAndPresses) {
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // Inside the dead zone the stick is at rest; both triggers cancel out.
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    // The right trigger is still fully pulled from before, so the vertical axis is 1 - 1 = 0.
    PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    // The stick still rests at 3000, about 0.09 of its range, so the full -1 below comes from the
    // d-pad alone.
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1.0f) << "the left trigger brakes";
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f) << "the d-pad steers";
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);

    struct Case {
        Uint8 button;
        KeyCode key;
    };
    for (const Case& c :
         {Case{SDL_CONTROLLER_BUTTON_A, KeyCode::Space}, Case{SDL_CONTROLLER_BUTTON_B, KeyCode::Escape},
          Case{SDL_CONTROLLER_BUTTON_BACK, KeyCode::Escape},
          Case{SDL_CONTROLLER_BUTTON_START, KeyCode::Return}}) {
        PadButton(c.button, true);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << KeyName(c.key);
        // The release needs its own Frame: B and Back share Escape, and Back could not count as a
        // new press while B still held it.
        PadButton(c.button, false);
        Frame();
        EXPECT_FALSE(Input::GetKey(c.key));
    }
}

TEST_F(WindowInputTest, WindowKeysAndClosing) {
    Key(SDLK_F11, true);
    // Fullscreen switches inside Handle, so no Frame is needed between the key and the check.
    EXPECT_TRUE(window->IsFullscreen());
    Key(SDLK_F11, true, true);
    EXPECT_TRUE(window->IsFullscreen()) << "holding F11 does not flicker";
    Key(SDLK_F11, false);
    Key(SDLK_F11, true);
    EXPECT_FALSE(window->IsFullscreen());

    EXPECT_FALSE(events->closeRequested());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    // Close events carry a window id, and one meant for another window must not end this one.
    close.window.windowID = window->Id() + 1;  // another window's
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Send(close);
    EXPECT_FALSE(events->closeRequested());
    close.window.windowID = window->Id();
    Send(close);
    EXPECT_TRUE(events->closeRequested());
}

}  // namespace
