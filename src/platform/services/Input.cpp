/*
 * Turns input that arrives at arbitrary moments into one steady picture per frame. The feed
 * methods write to pending fields of a single shared InputState, and BeginFrame moves those into
 * the fields that the queries read. Keys and mouse buttons share one array of Button slots, and a
 * list of busy slots spares BeginFrame from visiting idle ones. Axes are worked out after the
 * buttons, because their raw value depends on which keys are down. The cursor lock is the
 * exception: it skips the frame step and changes at once.
 */
#include "platform/services/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

namespace engine {
namespace {

struct KeyNameEntry {
    KeyCode key;
    std::string_view name;
};

// The key's own name comes first for each key: KeyName returns the first match.
// clang-format off
constexpr KeyNameEntry kKeyNames[] = {
    {KeyCode::None, "None"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Return, "Return"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::A, "A"}, {KeyCode::B, "B"}, {KeyCode::C, "C"}, {KeyCode::D, "D"}, {KeyCode::E, "E"},
    {KeyCode::F, "F"}, {KeyCode::G, "G"}, {KeyCode::H, "H"}, {KeyCode::I, "I"}, {KeyCode::J, "J"},
    {KeyCode::K, "K"}, {KeyCode::L, "L"}, {KeyCode::M, "M"}, {KeyCode::N, "N"}, {KeyCode::O, "O"},
    {KeyCode::P, "P"}, {KeyCode::Q, "Q"}, {KeyCode::R, "R"}, {KeyCode::S, "S"}, {KeyCode::T, "T"},
    {KeyCode::U, "U"}, {KeyCode::V, "V"}, {KeyCode::W, "W"}, {KeyCode::X, "X"}, {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Alpha0, "Alpha0"}, {KeyCode::Alpha1, "Alpha1"}, {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"}, {KeyCode::Alpha4, "Alpha4"}, {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"}, {KeyCode::Alpha7, "Alpha7"}, {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::F1, "F1"}, {KeyCode::F2, "F2"}, {KeyCode::F3, "F3"}, {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"}, {KeyCode::F6, "F6"}, {KeyCode::F7, "F7"}, {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"}, {KeyCode::F10, "F10"}, {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"},
    // Short forms.
    {KeyCode::Escape, "Esc"},
    {KeyCode::Return, "Enter"},
    {KeyCode::LeftShift, "Shift"},
    {KeyCode::LeftControl, "Ctrl"},
    {KeyCode::LeftControl, "Control"},
    {KeyCode::UpArrow, "Up"},
    {KeyCode::DownArrow, "Down"},
    {KeyCode::LeftArrow, "Left"},
    {KeyCode::RightArrow, "Right"},
    {KeyCode::Alpha0, "0"}, {KeyCode::Alpha1, "1"}, {KeyCode::Alpha2, "2"}, {KeyCode::Alpha3, "3"},
    {KeyCode::Alpha4, "4"}, {KeyCode::Alpha5, "5"}, {KeyCode::Alpha6, "6"}, {KeyCode::Alpha7, "7"},
    {KeyCode::Alpha8, "8"}, {KeyCode::Alpha9, "9"},
};
// clang-format on

constexpr int kMouseButtons = 3;
// Keys use their enum value as slot index and the mouse buttons follow, so button 2 is at
// kKeyCodeCount + 2. Slot 0 belongs to KeyCode::None and stays up, because KeySlot refuses it.
constexpr int kSlotCount = kKeyCodeCount + kMouseButtons;
// In units per second: an axis needs a third of a second to go from 0 to 1.
constexpr float kAxisSpeed = 3.0f;

// One key or mouse button.
struct Button {
    bool fedDown = false;   // latest state from the feed
    bool tapped = false;    // went down in the feed since the last frame
    bool held = false;      // fedDown as of the last frame
    int queuedPresses = 0;  // PressKeyOnce and taps waiting for their frame
    bool pulse = false;     // a queued press is down this frame
    bool down = false;
    bool pressed = false;
    bool released = false;

    // Nothing fed, queued or changing: the frame leaves it as it is.
    bool quiet() const {
        return !fedDown && !tapped && !held && queuedPresses == 0 && !pulse && !down && !pressed && !released;
    }
};

// An axis driven by two pairs of keys, a device and an optional override. The pending fields are
// written by the feed and copied by BeginFrame to activeOverride and device; smoothed is carried
// from frame to frame and is what GetAxis returns.
struct Axis {
    std::string_view name;
    std::array<KeyCode, 2> negative;
    std::array<KeyCode, 2> positive;
    std::optional<float> pendingOverride;
    std::optional<float> activeOverride;
    float smoothed = 0.0f;
    float pendingDevice = 0.0f;
    float device = 0.0f;
};

// Everything the input keeps between calls. Members starting with "fed" collect what has arrived
// since the last BeginFrame, and their plain counterparts hold the current frame's values.
struct InputState {
    std::array<Button, kSlotCount> buttons{};
    std::array<Axis, 2> axes{{
        {"Horizontal",
         {KeyCode::A, KeyCode::LeftArrow},
         {KeyCode::D, KeyCode::RightArrow},
         {},
         {},
         0.0f,
         0.0f,
         0.0f},
        {"Vertical",
         {KeyCode::S, KeyCode::DownArrow},
         {KeyCode::W, KeyCode::UpArrow},
         {},
         {},
         0.0f,
         0.0f,
         0.0f},
    }};
    Vector2 fedPointer{0.0f, 0.0f};
    Vector2 pointer{0.0f, 0.0f};
    Vector2 fedMotion{0.0f, 0.0f};  // pixels since the last frame
    float fedWheel = 0.0f;          // steps since the last frame
    Vector2 motion{0.0f, 0.0f};
    float wheel = 0.0f;
    bool cursorLocked = false;
    // Axis names already complained about, so a query made every frame logs once. The transparent
    // comparator allows lookup by string_view without building a string.
    std::set<std::string, std::less<>> reportedAxes;
    // The slots that are not quiet, so a frame visits only those; each is listed once.
    std::vector<int> busy;
    std::array<bool, kSlotCount> listed{};
};

InputState& State() {
    static InputState state;
    return state;
}

Button* KeySlot(KeyCode key) {
    int index = static_cast<int>(key);
    if (index <= 0 || index >= kKeyCodeCount) return nullptr;
    return &State().buttons[index];
}

const Button* MouseSlot(int button) {
    if (button < 0 || button >= kMouseButtons) return nullptr;
    return &State().buttons[kKeyCodeCount + button];
}

// The listed flag keeps a slot from entering busy twice. A duplicate would be stepped twice in one
// frame, and the second step would end a queued press before anyone could see it.
void MarkBusy(int slot) {
    InputState& s = State();
    if (s.listed[static_cast<std::size_t>(slot)]) return;
    s.listed[static_cast<std::size_t>(slot)] = true;
    s.busy.push_back(slot);
}

// Only a change from up to down counts as a tap, so repeated "down" reports for a held key add
// nothing. Several taps between two frames merge into one.
void Feed(int slot, bool down) {
    Button& b = State().buttons[static_cast<std::size_t>(slot)];
    if (down && !b.fedDown) b.tapped = true;
    b.fedDown = down;
    MarkBusy(slot);
}

Axis* FindAxis(std::string_view name) {
    for (Axis& axis : State().axes)
        if (axis.name == name) return &axis;
    return nullptr;
}

// The pointer's axes, read from the frame's motion rather than from keys.
std::optional<float> MouseAxis(std::string_view name) {
    const InputState& s = State();
    if (name == "Mouse X") return s.motion.x * Input::kMouseAxisPerPixel;
    if (name == "Mouse Y") return s.motion.y * Input::kMouseAxisPerPixel;
    if (name == "Mouse ScrollWheel") return s.wheel * Input::kScrollAxisPerStep;
    return std::nullopt;
}

// Finds a key-driven axis, or logs the name the first time it fails and returns null. The record
// is shared by all callers, so a name reported for one is silent for the others until Reset.
Axis* FindAxisOrReport(std::string_view name, std::string_view caller) {
    Axis* axis = FindAxis(name);
    if (!axis) {
        auto& reported = State().reportedAxes;
        if (reported.find(name) == reported.end()) {
            reported.emplace(name);
            if (MouseAxis(name))
                Log::Error("Input." + std::string(caller) + ": axis '" + std::string(name) +
                           "' follows the mouse and cannot be held");
            else
                Log::Error("Input." + std::string(caller) + ": unknown axis '" + std::string(name) +
                           "' (known: Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel)");
        }
    }
    return axis;
}

bool KeyDown(KeyCode key) {
    const Button* b = KeySlot(key);
    return b && b->down;
}

// `keysIdle`: no button is down this frame, so the axis keys need no lookup.
float RawValue(const Axis& axis, bool keysIdle = false) {
    // The override is returned alone: keys and device do not add to it.
    if (axis.activeOverride) return *axis.activeOverride;
    if (keysIdle) return std::clamp(axis.device, -1.0f, 1.0f);
    auto any = [](const std::array<KeyCode, 2>& keys) { return KeyDown(keys[0]) || KeyDown(keys[1]); };
    // Opposite keys held together cancel to 0, and two keys for the same direction still count as
    // 1. With the positive key down and the device at 0.5, the sum 1.5 is clamped to 1; with the
    // negative key it is -0.5.
    const float keys = (any(axis.positive) ? 1.0f : 0.0f) - (any(axis.negative) ? 1.0f : 0.0f);
    return std::clamp(keys + axis.device, -1.0f, 1.0f);
}

}  // namespace

KeyCode KeyFromName(std::string_view name) {
    for (const auto& entry : kKeyNames)
        if (ascii::EqualsIgnoreCase(entry.name, name)) return entry.key;
    return KeyCode::None;
}

std::string_view KeyName(KeyCode key) {
    for (const auto& entry : kKeyNames)
        if (entry.key == key) return entry.name;
    return "None";
}

bool Input::GetKey(KeyCode key) {
    return KeyDown(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const Button* b = KeySlot(key);
    return b && b->pressed;
}

bool Input::GetKeyUp(KeyCode key) {
    const Button* b = KeySlot(key);
    return b && b->released;
}

bool Input::anyKey() {
    const auto& buttons = State().buttons;
    // Starts past the slot of KeyCode::None. The range runs on through the mouse buttons, so a
    // click counts as a key here and in anyKeyDown.
    return std::any_of(buttons.begin() + 1, buttons.end(), [](const Button& b) { return b.down; });
}

bool Input::anyKeyDown() {
    const auto& buttons = State().buttons;
    return std::any_of(buttons.begin() + 1, buttons.end(), [](const Button& b) { return b.pressed; });
}

float Input::GetAxisRaw(std::string_view axis) {
    // Mouse axes are answered first, since FindAxisOrReport would log them as errors. They are not
    // clamped to -1..1.
    if (auto mouse = MouseAxis(axis)) return *mouse;
    const Axis* a = FindAxisOrReport(axis, "GetAxisRaw");
    return a ? RawValue(*a) : 0.0f;
}

float Input::GetAxis(std::string_view axis) {
    if (auto mouse = MouseAxis(axis)) return *mouse;
    const Axis* a = FindAxisOrReport(axis, "GetAxis");
    return a ? a->smoothed : 0.0f;
}

std::optional<float> Input::GetAxisOverride(std::string_view axis) {
    // Uses the silent lookup, so asking about a mouse axis or an unknown name logs nothing.
    const Axis* a = FindAxis(axis);
    return a ? a->activeOverride : std::nullopt;
}

float Input::GetDeviceAxis(std::string_view axis) {
    const Axis* a = FindAxis(axis);
    return a ? a->device : 0.0f;
}

Vector2 Input::mousePosition() {
    return State().pointer;
}

bool Input::GetMouseButton(int button) {
    const Button* b = MouseSlot(button);
    return b && b->down;
}

bool Input::GetMouseButtonDown(int button) {
    const Button* b = MouseSlot(button);
    return b && b->pressed;
}

bool Input::GetMouseButtonUp(int button) {
    const Button* b = MouseSlot(button);
    return b && b->released;
}

void Input::SetKeyState(KeyCode key, bool down) {
    if (KeySlot(key)) Feed(static_cast<int>(key), down);
}

void Input::PressKeyOnce(KeyCode key) {
    if (Button* b = KeySlot(key)) {
        // The count outlives the frame: BeginFrame takes one press at a time and keeps the rest
        // for later frames.
        ++b->queuedPresses;
        MarkBusy(static_cast<int>(key));
    }
}

void Input::SetAxisOverride(std::string_view axis, float value) {
    Axis* a = FindAxisOrReport(axis, "SetAxisOverride");
    if (!a) return;
    // NaN has to be stopped here because std::clamp would pass it through. Infinities are accepted
    // and become -1 or 1.
    if (std::isnan(value)) {
        Log::Error("Input.SetAxisOverride: '" + std::string(axis) + "' needs a number, got NaN");
        return;
    }
    // Stays in force for all later frames until it is replaced, cleared or Reset.
    a->pendingOverride = std::clamp(value, -1.0f, 1.0f);
}

void Input::ClearAxisOverride(std::string_view axis) {
    if (Axis* a = FindAxisOrReport(axis, "ClearAxisOverride")) a->pendingOverride.reset();
}

void Input::SetDeviceAxis(std::string_view axis, float value) {
    Axis* a = FindAxisOrReport(axis, "SetDeviceAxis");
    if (!a) return;
    if (!std::isfinite(value)) {
        Log::Error("Input.SetDeviceAxis: '" + std::string(axis) + "' needs a finite number");
        return;
    }
    a->pendingDevice = std::clamp(value, -1.0f, 1.0f);
}

void Input::SetPointer(Vector2 position, bool buttonDown, int button) {
    InputState& s = State();
    if (std::isfinite(position.x) && std::isfinite(position.y))
        s.fedPointer = position;
    else
        Log::Error("Input.SetPointer: the position must be finite, keeping " + ToString(s.fedPointer));
    // The position has been stored by now, so a bad button number loses only the button change.
    // Likewise, a bad position above does not stop the button from being fed.
    if (button < 0 || button >= kMouseButtons) {
        Log::Error("Input.SetPointer: no mouse button " + std::to_string(button));
        return;
    }
    Feed(kKeyCodeCount + button, buttonDown);
}

bool Input::cursorLocked() {
    return State().cursorLocked;
}

void Input::SetCursorLocked(bool locked) {
    State().cursorLocked = locked;
}

void Input::FeedMouseMotion(Vector2 pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) {
        Log::Error("Input.FeedMouseMotion: the motion must be finite, got " + ToString(pixels));
        return;
    }
    State().fedMotion += pixels;
}

void Input::FeedScrollWheel(float steps) {
    if (!std::isfinite(steps)) {
        Log::Error("Input.FeedScrollWheel: the steps must be finite");
        return;
    }
    State().fedWheel += steps;
}

// Steps the buttons, then the pointer, then the axes. Calling it twice in a frame would wipe the
// pressed and released edges and the mouse motion before components had read them.
void Input::BeginFrame(float unscaledDeltaTime) {
    InputState& s = State();
    for (int slot : s.busy) {
        Button& b = s.buttons[static_cast<std::size_t>(slot)];
        b.held = b.fedDown;
        // A tap that was already over by the frame still gets its frame down.
        if (b.tapped && !b.held) ++b.queuedPresses;
        b.tapped = false;
        // At most one pulse starts per frame, and the frame after it never starts another, so two
        // queued presses play as down, up, down, up. A press queued while the key is held is used
        // up without a new edge, since down does not change.
        if (b.pulse) {
            b.pulse = false;  // the frame after a press: up, before any further press
        } else if (b.queuedPresses > 0) {
            b.pulse = true;
            --b.queuedPresses;
        }
        bool wasDown = b.down;
        // The edges come from comparing with the previous frame's down, so wasDown must be read
        // before this assignment. A tap fed between frames gives pressed in this frame and
        // released in the next.
        b.down = b.held || b.pulse;
        b.pressed = b.down && !wasDown;
        b.released = !b.down && wasDown;
    }
    // Done after the loop, as erasing inside it would invalidate its iterators. A slot whose
    // pressed or released is still set is not quiet, so it gets one more step that clears the edge
    // before it leaves the list.
    std::erase_if(s.busy, [&s](int slot) {
        const bool quiet = s.buttons[static_cast<std::size_t>(slot)].quiet();
        if (quiet) s.listed[static_cast<std::size_t>(slot)] = false;
        return quiet;
    });
    s.pointer = s.fedPointer;
    s.motion = s.fedMotion;
    s.wheel = s.fedWheel;
    // Motion and wheel are amounts per frame and start again from zero; the pointer is a position
    // and stays until fed again.
    s.fedMotion = Vector2(0.0f);
    s.fedWheel = 0.0f;

    // A negative or non-finite delta counts as no time, so it cannot move the smoothed values
    // backwards or turn them into NaN.
    float dt = std::isfinite(unscaledDeltaTime) ? std::max(unscaledDeltaTime, 0.0f) : 0.0f;
    float step = kAxisSpeed * dt;
    // Slots off the list are quiet and therefore up, so an empty list proves that no axis key is
    // down.
    const bool keysIdle = s.busy.empty();
    for (Axis& axis : s.axes) {
        // Both copies must come before RawValue, which reads them.
        axis.activeOverride = axis.pendingOverride;
        axis.device = axis.pendingDevice;
        float target = RawValue(axis, keysIdle);
        float& v = axis.smoothed;
        // Going from 0.6 to a target of -1 with a step of 0.3, the value drops to 0 here and ends
        // the frame at -0.3 instead of 0.3.
        if ((target > 0.0f && v < 0.0f) || (target < 0.0f && v > 0.0f)) v = 0.0f;
        // Lands exactly on the target when it is within one step; otherwise the value would
        // overshoot and swing around it.
        if (std::abs(target - v) <= step)
            v = target;
        else
            v += target > v ? step : -step;
    }
}

void Input::Reset() {
    // Also releases the cursor lock and forgets the reported axis names, so a bad name is logged
    // again.
    State() = InputState{};
}

}  // namespace engine
