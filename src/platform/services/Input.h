#pragma once
#include <optional>
#include <string_view>

#include "platform/services/Math.h"

namespace engine {

// clang-format off
enum class KeyCode {
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::F12) + 1;

// Case-insensitive: the key's own name ("UpArrow", "Alpha1", "F") and the short forms people
// type in scripts ("Up", "1", "Esc", "Enter"). KeyCode::None when the name is unknown.
KeyCode KeyFromName(std::string_view name);
// The key's own name ("UpArrow", "Alpha1"); "None" for None or a value outside the enumeration.
std::string_view KeyName(KeyCode key);

// Keyboard, axes and pointer as the frame sees them. Main thread only.
//
// The feed side (the windowed backend, the scenario runner, tests) queues changes; BeginFrame
// applies them all at once, so every component sees the same state for the whole frame and a
// "down" or "up" lasts exactly the frame in which the change took effect. A key that goes down
// and up again between two frames still shows as pressed for one frame.
class Input {
public:
    // --- queries ---
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // "Horizontal" (A/D, Left/Right) or "Vertical" (S/W, Down/Up), -1..1: the keys plus the
    // device axis (a gamepad), clamped. An override, when set, replaces both. "Mouse X" and
    // "Mouse Y" are the pointer's motion over the last frame (kMouseAxisPerPixel a pixel, y up)
    // and "Mouse ScrollWheel" the wheel's (kScrollAxisPerStep a step, positive away from the
    // player); these are not smoothed.
    static float GetAxisRaw(std::string_view axis);
    // The raw value approached at 3 units per second of unscaled time; when the raw value
    // changes sign the smoothed value jumps to 0 first, so reversing is immediate.
    static float GetAxis(std::string_view axis);
    // What this frame's value of "Horizontal" or "Vertical" is made of besides the keys: the
    // override (a script's) and the device's position. Nothing and 0 for another axis.
    static std::optional<float> GetAxisOverride(std::string_view axis);
    static float GetDeviceAxis(std::string_view axis);

    static Vector2 mousePosition();
    // Button 0 is the primary button (or a touch), 1 the secondary, 2 the middle one.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static constexpr float kMouseAxisPerPixel = 0.1f;
    static constexpr float kScrollAxisPerStep = 0.1f;
    // Whether the pointer is held in the window and hidden, for mouse-look; the window applies it.
    static bool cursorLocked();
    static void SetCursorLocked(bool locked);

    // --- feed; everything takes effect at the next BeginFrame ---
    static void SetKeyState(KeyCode key, bool down);
    // Down in the next frame, up in the one after. Presses queued back to back each get
    // their own down frame with an up frame in between.
    static void PressKeyOnce(KeyCode key);
    // Scripted driving input for an axis, clamped to -1..1.
    static void SetAxisOverride(std::string_view axis, float value);
    static void ClearAxisOverride(std::string_view axis);
    // An analogue device's position on an axis (a gamepad's stick or triggers), -1..1; 0 when
    // released. Added to the keys; a script's override still wins.
    static void SetDeviceAxis(std::string_view axis, float value);
    static void SetPointer(Vector2 position, bool buttonDown, int button = 0);
    // Relative pointer motion in pixels (y up) and wheel steps; what arrives between two frames
    // adds up into the mouse axes of the next one.
    static void FeedMouseMotion(Vector2 pixels);
    static void FeedScrollWheel(float steps);

    // Called by the engine at the start of every frame.
    static void BeginFrame(float unscaledDeltaTime);

    // Nothing held, nothing queued, axes at rest, no overrides.
    static void Reset();
    static void ResetForTests() { Reset(); }
};

}  // namespace engine
