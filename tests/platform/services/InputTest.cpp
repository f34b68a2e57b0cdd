/*
 * Checks an input layer whose state is static and read once per frame. Setters for keys, axes,
 * pointer and wheel only queue what arrives; BeginFrame takes it over, works out presses and
 * releases and moves the smoothed axes, and the getters then answer for that frame. Tests
 * therefore feed input, call Frame and look at the result, often checking first that nothing
 * changed early. The fixture resets the state around each test, because held keys and overrides
 * would otherwise carry over.
 */
#include "platform/services/Input.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/services/Log.h"

namespace engine {
namespace {

// Axes move at 3 units per second, so one such frame is a step of 0.05 and a full swing from 0 to
// 1 takes 20 frames.
constexpr float kFrame = 1.0f / 60.0f;

// GetKey / GetKeyDown / GetKeyUp of a key in one frame.
struct KeyFrame {
    // The order matters: Sample and the constants below fill these fields by position.
    bool held, down, up;
    bool operator==(const KeyFrame&) const = default;
};

// Lets GoogleTest print a readable state when a comparison fails, also inside the vectors of
// frames compared below.
std::ostream& operator<<(std::ostream& os, const KeyFrame& f) {
    return os << "{held " << f.held << ", down " << f.down << ", up " << f.up << "}";
}

// The states a key passes through. The press frame already counts as held, and the release frame
// no longer does.
constexpr KeyFrame kIdle{false, false, false};
constexpr KeyFrame kPressed{true, true, false};
constexpr KeyFrame kHeld{true, false, false};
constexpr KeyFrame kReleased{false, false, true};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // Runs whole frames without feeding anything new, so keys and overrides set earlier stay in
    // force.
    static void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) Input::BeginFrame(kFrame);
    }
    static KeyFrame Sample(KeyCode key) {
        return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
    }
};

TEST_F(InputTest, KeyChangesWaitForTheNextFrameAndEdgesLastOneFrame) {
    Input::SetKeyState(KeyCode::Space, true);
    EXPECT_EQ(kIdle, Sample(KeyCode::Space)) << "not before the frame starts";
    Frame();
    EXPECT_EQ(kPressed, Sample(KeyCode::Space));
    Frame();
    EXPECT_EQ(kHeld, Sample(KeyCode::Space));
    Frame();
    EXPECT_EQ(kHeld, Sample(KeyCode::Space));
    // A release waits for the frame just as a press does, so the key still reads as held until
    // then.
    Input::SetKeyState(KeyCode::Space, false);
    EXPECT_EQ(kHeld, Sample(KeyCode::Space));
    Frame();
    EXPECT_EQ(kReleased, Sample(KeyCode::Space));
    Frame();
    EXPECT_EQ(kIdle, Sample(KeyCode::Space));
    EXPECT_EQ(kIdle, Sample(KeyCode::Return)) << "other keys untouched";
}

TEST_F(InputTest, FeedingTheSameStateAgainIsNoNewPress) {
    Input::SetKeyState(KeyCode::A, true);
    Frame();
    // Platforms may repeat the down event for a held key; only a change of state makes a press.
    Input::SetKeyState(KeyCode::A, true);
    Frame();
    EXPECT_EQ(kHeld, Sample(KeyCode::A));
}

TEST_F(InputTest, ATapBetweenTwoFramesStillShowsForOneFrame) {
    // Both changes arrive before the frame starts. Keeping just the latest state would lose the
    // tap, so the press takes the first frame and the release is put off to the second.
    Input::SetKeyState(KeyCode::F, true);
    Input::SetKeyState(KeyCode::F, false);
    std::vector<KeyFrame> seen;
    for (int i = 0; i < 3; ++i) {
        Frame();
        seen.push_back(Sample(KeyCode::F));
    }
    EXPECT_EQ((std::vector<KeyFrame>{kPressed, kReleased, kIdle}), seen);
}

TEST_F(InputTest, PressKeyOnceIsDownOneFrameThenUp) {
    // The release comes by itself one frame later; no SetKeyState(false) is needed.
    Input::PressKeyOnce(KeyCode::Escape);
    EXPECT_EQ(kIdle, Sample(KeyCode::Escape));
    std::vector<KeyFrame> seen;
    for (int i = 0; i < 3; ++i) {
        Frame();
        seen.push_back(Sample(KeyCode::Escape));
    }
    EXPECT_EQ((std::vector<KeyFrame>{kPressed, kReleased, kIdle}), seen);
}

TEST_F(InputTest, BackToBackPressesEachGetTheirOwnDownFrame) {
    Input::PressKeyOnce(KeyCode::P);
    Input::PressKeyOnce(KeyCode::P);
    std::vector<KeyFrame> seen;
    for (int i = 0; i < 5; ++i) {
        Frame();
        seen.push_back(Sample(KeyCode::P));
        // Two presses are queued before the first frame and a third during it. They show in frames
        // 0, 2 and 4, with a release frame between them, since without one there would be no new
        // down edge.
        if (i == 0) Input::PressKeyOnce(KeyCode::P);  // pressed again while down
    }
    EXPECT_EQ((std::vector<KeyFrame>{kPressed, kReleased, kPressed, kReleased, kPressed}), seen);
}

TEST_F(InputTest, PressOnAHeldKeyKeepsItHeld) {
    Input::SetKeyState(KeyCode::W, true);
    Frame();
    // The key is already down from SetKeyState, so the single press adds no second down edge, and
    // its automatic end must not let go of a key that is still held.
    Input::PressKeyOnce(KeyCode::W);
    Frame();
    EXPECT_EQ(kHeld, Sample(KeyCode::W));
    Frame();
    EXPECT_EQ(kHeld, Sample(KeyCode::W));
}

TEST_F(InputTest, AnyKey) {
    EXPECT_FALSE(Input::anyKey());
    Input::PressKeyOnce(KeyCode::Alpha3);
    Frame();
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    // This is the release frame: a key that has just gone up no longer counts for anyKey.
    Frame();
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, NoneAndOutOfRangeKeysAreNeverDown) {
    // None is a proper code that cannot be pressed, while 9999 and -4 lie outside the key range.
    // Feeding them has no effect on other keys either, as anyKey shows.
    Input::SetKeyState(KeyCode::None, true);
    Input::SetKeyState(static_cast<KeyCode>(9999), true);
    Input::PressKeyOnce(static_cast<KeyCode>(-4));
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
    EXPECT_FALSE(Input::anyKey());
}

TEST(KeyNames, FromNameIsCaseInsensitiveAndKnowsShortForms) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    // Short forms and full names lead to the same key, and bare digits mean the Alpha keys. The
    // match covers the whole text: F is the letter, F1 a function key, F13 nothing, and a leading
    // blank is not trimmed. Unknown names give None.
    const Case cases[] = {
        {"Escape", KeyCode::Escape},
        {"escape", KeyCode::Escape},
        {"Esc", KeyCode::Escape},
        {"F", KeyCode::F},
        {"f", KeyCode::F},
        {"W", KeyCode::W},
        {"Space", KeyCode::Space},
        {"SPACE", KeyCode::Space},
        {"Up", KeyCode::UpArrow},
        {"UpArrow", KeyCode::UpArrow},
        {"uparrow", KeyCode::UpArrow},
        {"Left", KeyCode::LeftArrow},
        {"1", KeyCode::Alpha1},
        {"Alpha1", KeyCode::Alpha1},
        {"0", KeyCode::Alpha0},
        {"F1", KeyCode::F1},
        {"f12", KeyCode::F12},
        {"Enter", KeyCode::Return},
        {"Return", KeyCode::Return},
        {"LeftShift", KeyCode::LeftShift},
        {"", KeyCode::None},
        {"Foo", KeyCode::None},
        {"F13", KeyCode::None},
        {"AA", KeyCode::None},
        {"10", KeyCode::None},
        {" W", KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, KeyFromName(c.name)) << '"' << c.name << '"';
}

TEST(KeyNames, EveryKeyNameLeadsBackToItsKey) {
    // Walks the codes from 0 up to the count, so a key added without a name of its own, or with
    // one that leads to another key, fails here.
    for (int i = 0; i < kKeyCodeCount; ++i) {
        auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(key, KeyFromName(KeyName(key))) << KeyName(key);
    }
    EXPECT_EQ("UpArrow", KeyName(KeyCode::UpArrow));
    EXPECT_EQ("Alpha1", KeyName(KeyCode::Alpha1));
    EXPECT_EQ("None", KeyName(static_cast<KeyCode>(500)));
}

TEST_F(InputTest, RawAxesFromKeys) {
    struct Case {
        std::vector<KeyCode> keys;
        float horizontal, vertical;
    };
    // Letters and arrows feed the same axis. Two keys in one direction still give 1, opposite keys
    // cancel even across the two groups, and a diagonal gives 1 on both axes and is not shortened
    // to unit length.
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::A, KeyCode::D}, 0, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::LeftArrow, KeyCode::A}, -1, 0},
        {{KeyCode::LeftArrow, KeyCode::D}, 0, 0},
        {{KeyCode::W}, 0, 1},
        {{KeyCode::DownArrow}, 0, -1},
        {{KeyCode::S, KeyCode::UpArrow}, 0, 0},
        {{KeyCode::W, KeyCode::D}, 1, 1},
    };
    for (const Case& c : cases) {
        // Without this, the keys of the previous row would still be held.
        Input::Reset();
        for (KeyCode k : c.keys) Input::SetKeyState(k, true);
        Frame();
        EXPECT_EQ(c.horizontal, Input::GetAxisRaw("Horizontal")) << c.keys.size() << " keys";
        EXPECT_EQ(c.vertical, Input::GetAxisRaw("Vertical"));
    }
}

TEST_F(InputTest, AxisMovesThreeUnitsPerSecondAndSettles) {
    Input::SetKeyState(KeyCode::D, true);
    Frame();
    EXPECT_NEAR(0.05f, Input::GetAxis("Horizontal"), 1e-5f);
    // With the first frame this makes 19 steps of 0.05, or 0.95; the twentieth reaches 1.
    Frame(18);
    EXPECT_NEAR(0.95f, Input::GetAxis("Horizontal"), 1e-4f);
    Frame();
    EXPECT_FLOAT_EQ(1.0f, Input::GetAxis("Horizontal"));
    Frame(5);
    EXPECT_FLOAT_EQ(1.0f, Input::GetAxis("Horizontal")) << "no overshoot";

    Input::SetKeyState(KeyCode::D, false);
    // Back down at the same rate: ten steps from 1 leave 0.5, and ten more have to end at exactly
    // 0 despite the rounding of the steps, as the exact comparison demands.
    Frame(10);
    EXPECT_NEAR(0.5f, Input::GetAxis("Horizontal"), 1e-4f);
    Frame(10);
    EXPECT_EQ(0.0f, Input::GetAxis("Horizontal"));
}

TEST_F(InputTest, AxisFollowsUnscaledFrameTime) {
    Input::SetKeyState(KeyCode::W, true);
    // A frame of 0.1 s at 3 units per second moves the axis by 0.3, and one of zero length leaves
    // it in place.
    Input::BeginFrame(0.1f);
    EXPECT_NEAR(0.3f, Input::GetAxis("Vertical"), 1e-5f);
    Input::BeginFrame(0.0f);
    EXPECT_NEAR(0.3f, Input::GetAxis("Vertical"), 1e-5f);
    Input::BeginFrame(-1.0f);
    Input::BeginFrame(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR(0.3f, Input::GetAxis("Vertical"), 1e-5f) << "bad frame times do not move it";
}

TEST_F(InputTest, ReversingSnapsToZeroFirst) {
    Input::SetKeyState(KeyCode::D, true);
    Frame(10);
    ASSERT_NEAR(0.5f, Input::GetAxis("Horizontal"), 1e-4f);
    // Both changes land in the same frame, so the axis goes from 0.5 towards -1. It drops to 0 and
    // then takes one step, giving -0.05; without the drop it would read 0.45.
    Input::SetKeyState(KeyCode::D, false);
    Input::SetKeyState(KeyCode::A, true);
    Frame();
    EXPECT_NEAR(-0.05f, Input::GetAxis("Horizontal"), 1e-5f);
    // With the frame before, 20 steps from 0 to the full -1.
    Frame(19);
    EXPECT_FLOAT_EQ(-1.0f, Input::GetAxis("Horizontal"));
}

TEST_F(InputTest, OverrideReplacesKeysClampedAndClears) {
    Input::SetKeyState(KeyCode::A, true);
    // The held key alone would give -1. The override takes its place and is not added to it, which
    // would give -0.5.
    Input::SetAxisOverride("Horizontal", 0.5f);
    Frame();
    EXPECT_EQ(0.5f, Input::GetAxisRaw("Horizontal"));
    // Out-of-range overrides are cut to 1 or -1, not refused.
    Input::SetAxisOverride("Vertical", 7.0f);
    EXPECT_EQ(0.0f, Input::GetAxisRaw("Vertical")) << "waits for the frame";
    Frame();
    EXPECT_EQ(1.0f, Input::GetAxisRaw("Vertical"));
    Input::SetAxisOverride("Vertical", -3.0f);
    Frame();
    EXPECT_EQ(-1.0f, Input::GetAxisRaw("Vertical"));
    // The smoothed value heads for the override.
    Input::Reset();
    // Smoothing applies to overrides too: four steps of 0.05 reach 0.2, and the other frames must
    // not pass it.
    Input::SetAxisOverride("Horizontal", 0.2f);
    Frame(30);
    EXPECT_FLOAT_EQ(0.2f, Input::GetAxis("Horizontal"));

    Input::SetKeyState(KeyCode::A, true);
    // The key and the cleared override take effect in the same frame. The raw axis jumps straight
    // to the key's -1, while the smoothed one has to pass through 0.
    Input::ClearAxisOverride("Horizontal");
    Frame();
    EXPECT_EQ(-1.0f, Input::GetAxisRaw("Horizontal"));
    EXPECT_NEAR(-0.05f, Input::GetAxis("Horizontal"), 1e-5f) << "snapped to 0 on the reversal, then one step";
}

TEST_F(InputTest, DeviceAxisAddsToKeysAndYieldsToOverride) {
    struct Case {
        bool rightKey;
        float device;
        float raw;
    };
    // Device and keys are summed first and then limited to the range from -1 to 1: 1 + 0.5 gives
    // 1, and 1 - 0.25 gives 0.75.
    const Case cases[] = {
        {false, 0.4f, 0.4f},    // the stick alone
        {false, -3.0f, -1.0f},  // clamped
        {true, 0.5f, 1.0f},     // key and stick the same way: no more than full
        {true, -0.25f, 0.75f},  // against each other
    };
    for (const Case& c : cases) {
        Input::Reset();
        Input::SetKeyState(KeyCode::RightArrow, c.rightKey);
        Input::SetDeviceAxis("Horizontal", c.device);
        EXPECT_EQ(0.0f, Input::GetAxisRaw("Horizontal")) << "waits for the frame";
        Frame();
        EXPECT_FLOAT_EQ(c.raw, Input::GetAxisRaw("Horizontal")) << c.device;
    }
    // A script's override wins over the device until it is switched off.
    Input::Reset();
    Input::SetDeviceAxis("Vertical", -0.6f);
    Input::SetAxisOverride("Vertical", 1.0f);
    Frame();
    EXPECT_EQ(1.0f, Input::GetAxisRaw("Vertical"));
    // The device value stays stored under the override, so it shows again without being fed a
    // second time.
    Input::ClearAxisOverride("Vertical");
    Frame();
    EXPECT_FLOAT_EQ(-0.6f, Input::GetAxisRaw("Vertical"));
    // Released, and refused values keep the last good one.
    LogCapture log;
    // Infinity is refused with an error and not clamped to 1, so the last good value stays.
    Input::SetDeviceAxis("Vertical", std::numeric_limits<float>::infinity());
    Frame();
    EXPECT_FLOAT_EQ(-0.6f, Input::GetAxisRaw("Vertical"));
    EXPECT_EQ(1, log.CountErrors());
    // A device lets go of an axis by feeding 0.
    Input::SetDeviceAxis("Vertical", 0.0f);
    Frame();
    EXPECT_EQ(0.0f, Input::GetAxisRaw("Vertical"));
}

// What a recorder reads to tell a script's or a stick's share of an axis from the keys'.
TEST_F(InputTest, TheFramesOverrideAndDeviceShareCanBeRead) {
    Input::SetKeyState(KeyCode::UpArrow, true);
    Input::SetDeviceAxis("Horizontal", 0.5f);
    EXPECT_EQ(Input::GetDeviceAxis("Horizontal"), 0.0f) << "waits for the frame";
    Frame();
    // An absent override is nullopt, which keeps it apart from an override that holds the axis at
    // 0. The device share has no such state and simply reads 0.
    EXPECT_EQ(Input::GetAxisOverride("Vertical"), std::nullopt) << "keys alone";
    EXPECT_EQ(Input::GetDeviceAxis("Vertical"), 0.0f);
    EXPECT_EQ(Input::GetDeviceAxis("Horizontal"), 0.5f);
    Input::SetAxisOverride("Vertical", -2.0f);
    EXPECT_EQ(Input::GetAxisOverride("Vertical"), std::nullopt) << "waits for the frame";
    Frame();
    EXPECT_EQ(Input::GetAxisOverride("Vertical"), -1.0f) << "clamped, as the frame uses it";
    Input::ClearAxisOverride("Vertical");
    Frame();
    EXPECT_EQ(Input::GetAxisOverride("Vertical"), std::nullopt);
    // Mouse axes take no override, and a name that is no axis reads as a device share of 0.
    EXPECT_EQ(Input::GetAxisOverride("Mouse X"), std::nullopt);
    EXPECT_EQ(Input::GetDeviceAxis("Throttle"), 0.0f);
}

TEST_F(InputTest, OverrideRejectsNaN) {
    LogCapture log;
    Input::SetAxisOverride("Horizontal", 0.25f);
    // The refused value must not disturb the 0.25 queued before it in the same frame.
    Input::SetAxisOverride("Horizontal", std::numeric_limits<float>::quiet_NaN());
    Frame();
    EXPECT_EQ(0.25f, Input::GetAxisRaw("Horizontal"));
    EXPECT_EQ(1, log.CountErrors());
}

TEST_F(InputTest, UnknownAxisLogsOnceAndReadsZero) {
    LogCapture log;
    // The error is logged once per name, whichever call meets it first. Axes are typically read
    // every frame, so logging each time would flood the log.
    EXPECT_EQ(0.0f, Input::GetAxis("Jump"));
    EXPECT_EQ(0.0f, Input::GetAxisRaw("Jump"));
    EXPECT_EQ(0.0f, Input::GetAxis("Jump"));
    Input::SetAxisOverride("Jump", 1.0f);
    EXPECT_EQ(1, log.CountErrors());
    EXPECT_TRUE(log.Contains("unknown axis 'Jump'"));
    // The spelling with a small h is another unknown name, so it brings an error of its own.
    EXPECT_EQ(0.0f, Input::GetAxis("horizontal")) << "names are exact";
    EXPECT_EQ(2, log.CountErrors());
}

TEST_F(InputTest, PointerPositionAndButtons) {
    // The button defaults to 0. Position and button wait for the frame like keys do, and the
    // button has the same down, held and up phases.
    Input::SetPointer({120, 45}, true);
    EXPECT_EQ(Vector2(0, 0), Input::mousePosition());
    Frame();
    EXPECT_EQ(Vector2(120, 45), Input::mousePosition());
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // Moving with the button still down changes the position without making a new press.
    Input::SetPointer({130, 50}, true);
    Frame();
    EXPECT_EQ(Vector2(130, 50), Input::mousePosition());
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::SetPointer({130, 50}, false);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // A click inside one frame still registers.
    Input::SetPointer({1, 1}, true);
    // As with a key tap, the press must not be lost because the release came before the frame.
    Input::SetPointer({1, 1}, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Input::SetPointer({5, 5}, true, 1);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // Button numbers out of range read as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButton(3));
}

TEST_F(InputTest, BadPointerFeedIsReported) {
    LogCapture log;
    Input::SetPointer({std::numeric_limits<float>::quiet_NaN(), 3}, false);
    // Button 7 is reported and not recorded, yet the position from the same call is still taken,
    // as the check for (2, 3) shows.
    Input::SetPointer({2, 3}, true, 7);
    Frame();
    EXPECT_EQ(Vector2(2, 3), Input::mousePosition());
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(2, log.CountErrors());
}

TEST_F(InputTest, ResetDropsHeldAndQueuedInput) {
    Input::SetKeyState(KeyCode::D, true);
    Frame(10);
    // Queued and not yet seen by a frame when Reset runs, as is the override below, while D is
    // already held with its axis halfway. Reset has to clear both kinds.
    Input::PressKeyOnce(KeyCode::Escape);
    Input::SetAxisOverride("Vertical", 1.0f);
    Input::Reset();
    Frame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(0.0f, Input::GetAxis("Horizontal"));
    EXPECT_EQ(0.0f, Input::GetAxisRaw("Vertical"));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::D)) << "a reset is not a release";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(InputTest, MouseAxesAreLastFrameMotionAndWheel) {
    // Motion adds up to 50 and -10 and is scaled by 0.1, giving 5 and -1; the wheel's 2 becomes
    // 0.2 in the same way. These are amounts per frame, so they are not limited to 1 like the key
    // axes.
    Input::FeedMouseMotion({30.0f, -10.0f});
    Input::FeedMouseMotion({20.0f, 0.0f});
    Input::FeedScrollWheel(2.0f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "not before the frame starts";
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f) << "what arrived between frames adds up";
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "a still mouse reads zero the next frame";
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);

    LogCapture log;
    // One error for each bad feed, and neither leaves anything behind in the axes.
    Input::FeedMouseMotion({std::numeric_limits<float>::infinity(), 0.0f});
    Input::FeedScrollWheel(std::numeric_limits<float>::quiet_NaN());
    Frame();
    EXPECT_EQ(log.CountErrors(), 2);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);

    // The name is known, but a mouse axis reports motion, so holding it at a value is refused with
    // a message of its own and it still reads 0.
    Input::SetAxisOverride("Mouse X", 1.0f);
    Frame();
    EXPECT_TRUE(log.Contains("'Mouse X' follows the mouse and cannot be held"));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, CursorLockHoldsUntilReset) {
    EXPECT_FALSE(Input::cursorLocked());
    Input::SetCursorLocked(true);
    // The lock is a lasting state and not a one-frame event, so a new frame keeps it; Reset
    // releases it at once, without waiting for a frame.
    Frame();
    EXPECT_TRUE(Input::cursorLocked());
    Input::Reset();
    EXPECT_FALSE(Input::cursorLocked());
}

}  // namespace
}  // namespace engine
