/*
 * Drains SDL's event queue and sorts each event by type into engine calls. Mouse and finger
 * positions go through one conversion to canvas units, then on to both Input and the UI's
 * EventSystem. The stick, the triggers and the sideways d-pad are kept as members and sent on as
 * two combined axes, while the other mapped pad buttons become key states. A request to close is
 * only recorded here; the owner reads the flag after Pump and decides what to do.
 */
#include "platform/window/WindowEvents.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/FrameStats.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/ui/CanvasViewport.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/KeyMap.h"
#include "platform/window/Window.h"

namespace engine {

namespace {

// SDL's mouse buttons (1 left, 2 middle, 3 right) as the engine's (0 primary, 1 secondary, 2
// middle); -1 for the others.
int EngineButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Maps a raw axis reading to -1..1, with 0 inside the dead zone. With a dead zone of 0.2, a raw
// 19660 is about 0.6 and gives (0.6 - 0.2) / 0.8 = 0.5; -19660 gives -0.5, as copysign puts the
// sign back.
float StickValue(Sint16 raw, float deadZone) {
    // A Sint16 goes down to -32768, one step past -32767, so the quotient can fall just below -1
    // without the clamp.
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) <= deadZone) return 0.0f;
    // Rescaled past the dead zone, so a light push still starts from 0.
    return std::copysign((std::abs(v) - deadZone) / (1.0f - deadZone), v);
}

}  // namespace

// The window is kept by reference and asked for its size and id later, so it must outlive this
// object.
WindowEvents::WindowEvents(Window& window, Vector2 canvasReference)
    : window_(window), reference_(canvasReference) {
    // A missing controller subsystem only means no gamepads.
    gamepadReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!gamepadReady_) Log::Warning(std::string("Gamepads are not available: ") + SDL_GetError());
    // Fingers are read as fingers; SDL's copies of them as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

// Pads are closed before their subsystem is shut down. SDL counts subsystem starts, so the quit is
// made only to match a start that succeeded.
WindowEvents::~WindowEvents() {
    for (auto& [id, pad] : gamepads_) SDL_GameControllerClose(pad);
    if (gamepadReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void WindowEvents::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

// The fit is worked out anew on each call rather than stored, so a resize between two events
// cannot leave an old scale in use.
Vector2 WindowEvents::ToCanvas(Vector2 windowPoint) const {
    const PixelSize size = window_.WindowSize();
    return CanvasViewport::Fit(reference_, static_cast<float>(size.width), static_cast<float>(size.height))
        .WindowToCanvas(windowPoint);
}

void WindowEvents::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // Nothing here sets the flag back to false, so the request stands until the owner acts
            // on it.
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            // All windows of the process share one queue; without the id check, closing another
            // window would end the program.
            if (event.window.windowID != window_.Id()) break;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            // A desktop program may be killed at any point after it loses the user's attention.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                PlayerPrefs::RequestSync();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_LOWMEMORY:
            PlayerPrefs::RequestSync();
            break;
        case SDL_APP_TERMINATING:
            closeRequested_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(event.key);
            break;
        case SDL_MOUSEMOTION:
            // Backs up the hint set in the constructor: a mouse event that SDL made from a touch
            // carries this id and would move the pointer a second time.
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                PointerMotion({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID)
                Pointer({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                        EngineButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The first finger down is the pointer until it lifts; others are ignored.
            const SDL_TouchFingerEvent& f = event.tfinger;
            // A finger is taken on only while none is held. A second finger fails the id test
            // below and is dropped, and it does not take over when the first one lifts: its motion
            // is ignored until a new touch begins.
            if (event.type == SDL_FINGERDOWN && !fingerDown_) {
                fingerDown_ = true;
                finger_ = f.fingerId;
            } else if (!fingerDown_ || f.fingerId != finger_) {
                break;
            }
            const PixelSize size = window_.WindowSize();
            // SDL gives finger positions as fractions of the window, so they are scaled to the
            // units mouse events use: 0.5 across a window 1280 wide is 640.
            const Vector2 at{f.x * static_cast<float>(size.width), f.y * static_cast<float>(size.height)};
            if (event.type == SDL_FINGERMOTION) {
                PointerMotion(at);
            } else {
                if (event.type == SDL_FINGERUP) fingerDown_ = false;
                Pointer(at, 0, event.type == SDL_FINGERDOWN);
            }
            break;
        }
        // SDL also sends this for pads already plugged in when the subsystem starts, so no
        // separate scan is needed. Here `which` is a device index; in the removed event it is the
        // instance id.
        case SDL_CONTROLLERDEVICEADDED:
            OpenGamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseGamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            GamepadAxis(event.caxis);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            GamepadButton(event.cbutton);
            break;
        default:
            break;
    }
}

void WindowEvents::Key(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;  // held is held; the desktop's repeats are not new presses
    // Looked up by the key's meaning in the current keyboard layout, not by its place on the
    // keyboard.
    const KeyCode code = KeyFromSdl(key.keysym.sym);
    if (code == KeyCode::None) return;
    const bool down = key.type == SDL_KEYDOWN;
    Input::SetKeyState(code, down);
    if (!down) return;
    // F11 has already gone to Input like other keys. The toggle is made on the press only, so one
    // stroke switches once.
    if (code == KeyCode::F11) window_.ToggleFullscreen();
}

// Input hears of each mapped button, the UI only of the primary one. Mouse and finger share
// pointerDown_, so if a finger lands while the mouse button is held, the UI gets no second press,
// and the first of the two to lift ends it.
void WindowEvents::Pointer(Vector2 windowPoint, int button, bool down) {
    if (button < 0) return;
    const Vector2 at = ToCanvas(windowPoint);
    Input::SetPointer(at, down, button);
    // pointerDown_ is what the UI was last told; a repeated press, or a release with no press
    // before it, stops here.
    if (button != 0 || down == pointerDown_) return;
    pointerDown_ = down;
    if (down)
        EventSystem::PointerDown(at);
    else
        EventSystem::PointerUp(at);
}

// A move carries the primary button's present state, so moving during a drag does not read as a
// release.
void WindowEvents::PointerMotion(Vector2 windowPoint) {
    const Vector2 at = ToCanvas(windowPoint);
    Input::SetPointer(at, pointerDown_, 0);
    EventSystem::PointerMove(at);
}

// The device index can change as pads come and go, so the pad is filed under its instance id,
// which stays the same while it is connected and is what later events carry.
void WindowEvents::OpenGamepad(int deviceIndex) {
    if (!gamepadReady_) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("Cannot open the gamepad: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (gamepads_.count(id)) {
        SDL_GameControllerClose(pad);  // already open: SDL counts opens, keep one
        return;
    }
    gamepads_[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("Gamepad connected: ") + (name ? name : "(no name)"));
}

void WindowEvents::CloseGamepad(SDL_JoystickID id) {
    auto it = gamepads_.find(id);
    // An id that was not opened here leaves the axes as they are.
    if (it == gamepads_.end()) return;
    SDL_GameControllerClose(it->second);
    gamepads_.erase(it);
    // A pad pulled out while steering must not keep steering.
    stickX_ = 0.0f;
    // These values are shared by all pads, so another pad still connected also counts as centred
    // until its next event.
    dpadX_ = 0;
    throttle_ = brake_ = 0.0f;
    FeedGamepadAxes();
}

// Events from all open pads write the same three values, so the last pad to move an axis decides
// it.
void WindowEvents::GamepadAxis(const SDL_ControllerAxisEvent& axis) {
    switch (axis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            stickX_ = StickValue(axis.value, kStickDeadZone);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            // SDL reports triggers from 0 up, so the result stays in 0..1. The small dead zone
            // hides a trigger that does not quite return to rest.
            throttle_ = StickValue(axis.value, 0.05f);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            brake_ = StickValue(axis.value, 0.05f);
            break;
        default:
            return;
    }
    FeedGamepadAxes();
}

// Mapped buttons are passed on as keys, so game code that reads those keys serves pad players too.
void WindowEvents::GamepadButton(const SDL_ControllerButtonEvent& button) {
    const bool down = button.type == SDL_CONTROLLERBUTTONDOWN;
    KeyCode key = KeyCode::None;
    switch (button.button) {
        case SDL_CONTROLLER_BUTTON_A:
            key = KeyCode::Space;
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            key = KeyCode::Escape;
            break;
        case SDL_CONTROLLER_BUTTON_START:
            key = KeyCode::Return;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = KeyCode::UpArrow;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = KeyCode::DownArrow;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            // The d-pad steers like the stick; the arrow keys are the player's own.
            dpadX_ = down ? (button.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? -1 : 1) : 0;
            FeedGamepadAxes();
            return;
        default:
            return;
    }
    Input::SetKeyState(key, down);
}

void WindowEvents::FeedGamepadAxes() {
    Input::SetDeviceAxis("Horizontal", std::clamp(stickX_ + static_cast<float>(dpadX_), -1.0f, 1.0f));
    Input::SetDeviceAxis("Vertical", std::clamp(throttle_ - brake_, -1.0f, 1.0f));
}

}  // namespace engine
