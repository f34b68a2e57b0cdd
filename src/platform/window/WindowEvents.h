#pragma once
#include <SDL_events.h>

#include <map>

#include "platform/services/Math.h"

namespace engine {

class Window;

// Turns SDL's events into engine input: keys, the mouse and the first finger into engine::Input
// and the UI's pointer (in canvas units, through the canvas's fit in the window), gamepads into
// key presses and device axes. Window events: close, F11 fullscreen, F3 frame-stats overlay,
// focus loss.
class WindowEvents {
public:
    // `canvasReference`: the root canvas's reference resolution the pointer is measured in.
    explicit WindowEvents(Window& window, Vector2 canvasReference = {1280.0f, 720.0f});
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    // Every event waiting in SDL's queue.
    void Pump();
    void Handle(const SDL_Event& event);

    // The window was closed or the desktop asked the program to end.
    bool closeRequested() const { return closeRequested_; }
    // Window pixels (SDL's mouse coordinates) to canvas units for the window's current size.
    Vector2 ToCanvas(Vector2 windowPoint) const;

    static constexpr float kStickDeadZone = 0.2f;  // of full travel

private:
    void Key(const SDL_KeyboardEvent& key);
    void Pointer(Vector2 windowPoint, int button, bool down);
    void PointerMotion(Vector2 windowPoint);
    void OpenGamepad(int deviceIndex);
    void CloseGamepad(SDL_JoystickID id);
    void GamepadAxis(const SDL_ControllerAxisEvent& axis);
    void GamepadButton(const SDL_ControllerButtonEvent& button);
    void FeedGamepadAxes();

    Window& window_;
    Vector2 reference_;
    bool closeRequested_ = false;
    bool pointerDown_ = false;  // the primary button or the first finger, as the UI saw it
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool gamepadReady_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> gamepads_;
    // Stick, d-pad and triggers of all pads together.
    float stickX_ = 0.0f;
    int dpadX_ = 0;
    float throttle_ = 0.0f;
    float brake_ = 0.0f;
};

}  // namespace engine
