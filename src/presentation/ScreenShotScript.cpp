/*
 * Update reads the keys and paces a recording, TakeScreenShot numbers and captures, and
 * FixedUpdate applies the cursor lock and normal speed. While recording, Update stops the game
 * clock and queues TakeScreenShot, which starts the clock again after the capture. StartRecording
 * and paused together decide who may restart time.
 */
#include "presentation/ScreenShotScript.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/services/ScreenCapture.h"

namespace zunk {

using engine::Input;
using engine::KeyCode;

void ScreenShotScript::Start() {
    imageName = engine::PlayerPrefs::GetInt(kImageNameKey, 0);
}

// While nothing is recorded, a time scale set elsewhere, such as slow motion, is put back to 1 by
// the next fixed step.
void ScreenShotScript::FixedUpdate() {
    Input::SetCursorLocked(LockCurser);
    TakingScreenShots = StartRecording;
    // Fixed steps stop while the game is paused, so this does not undo a pause.
    if (!StartRecording) engine::Time::SetTimeScale(1.0f);
}

void ScreenShotScript::Update() {
    if (AllowMovement) MoveCamera();
    // Keys are read once a frame: a fixed step does not run every frame, and would lose some.
    if (Input::GetKeyUp(KeyCode::F)) TakeScreenShot();
    if (Input::GetKeyUp(KeyCode::I)) StartRecording = true;
    if (Input::GetKeyUp(KeyCode::O)) {
        StartRecording = false;
        // Drops a shot that is still queued, so the recording adds none after O.
        CancelInvoke("TakeScreenShot");
    }
    if (Input::GetKeyUp(KeyCode::P)) TogglePause();
    if (StartRecording) {
        CurrentTime += engine::Time::deltaTime();
        engine::Log::Info("Current time" + engine::FormatFloat(CurrentTime));
        // At 12 shots a second the limit is about 0.083 s; with frames of 0.02 s the fifth one, at
        // 0.10 s, passes it. The zero test keeps the division valid and makes a rate of 0 or less
        // record nothing.
        if (VideoRecordingFPS > 0 && CurrentTime > 1.0f / static_cast<float>(VideoRecordingFPS)) {
            CurrentTime = 0.0f;
            engine::Time::SetTimeScale(0.0f);
            Invoke("TakeScreenShot", 0.0f);
        }
    }
    // A shot taken with F sets and clears this flag within one Update; one from a delayed call
    // keeps it until the next Update.
    if (inScreenShot) {
        engine::Log::Info("Out of Screen Shot");
        inScreenShot = false;
    }
}

void ScreenShotScript::TakeScreenShot() {
    inScreenShot = true;
    engine::Log::Info("Taking Screen Shot");
    // The number is raised and stored before the capture, so a failed capture leaves a gap in the
    // numbering and no name is used twice. A stored 7 gives "Image 8.png".
    ++imageName;
    engine::PlayerPrefs::SetInt(kImageNameKey, imageName);
    engine::Log::Info("Capturing Screen Shot");
    const std::string file = ImagePrefix + std::to_string(imageName) + ".png";
    if (engine::ScreenCapture::Capture(file, resolutionX)) engine::Log::Info("Done Screen Shot Capture");
    // A recording holds the game still only while its frame is captured.
    if (StartRecording && !paused) engine::Time::SetTimeScale(1.0f);
}

// Resuming sets the scale to 1, not to what it was before the pause. The flag also stops a
// recorded shot from ending the pause.
void ScreenShotScript::TogglePause() {
    paused = !paused;
    engine::Time::SetTimeScale(paused ? 0.0f : 1.0f);
    engine::Log::Info(paused ? "Pause" : "Resume");
}

void ScreenShotScript::MoveCamera() {
    engine::Transform& t = transform();
    // Unscaled: the camera flies while the game is paused for a shot.
    const float step = MoveSpeed * engine::Time::unscaledDeltaTime();
    if (Input::GetKey(engine::KeyFromName("w"))) t.Translate(engine::Vector3(0.0f, 0.0f, step));
    if (Input::GetKey(engine::KeyFromName("s"))) t.Translate(engine::Vector3(0.0f, 0.0f, -step));
    if (Input::GetKey(engine::KeyFromName("a"))) t.Translate(engine::Vector3(-step, 0.0f, 0.0f));
    if (Input::GetKey(engine::KeyFromName("d"))) t.Translate(engine::Vector3(step, 0.0f, 0.0f));

    const float mouseX = Input::GetAxis("Mouse X");
    if (axes == RotationAxes::MouseX) {
        t.Rotate(engine::Vector3(0.0f, mouseX * sensitivityX, 0.0f));
    } else {
        // The pitch is kept in rotationY so that it can be clamped as a running sum: 55 plus a
        // mouse step of 1 times 15 is 70, cut to 60.
        rotationY = std::clamp(rotationY + Input::GetAxis("Mouse Y") * sensitivityY, minimumY, maximumY);
        const float turn = axes == RotationAxes::MouseXAndY ? mouseX * sensitivityX : 0.0f;
        // Pitch and roll are overwritten each frame, so a tilt the camera had before is lost; with
        // MouseY turn is 0 and the heading stays.
        t.SetLocalEulerAngles(engine::Vector3(-rotationY, t.localEulerAngles().y + turn, 0.0f));
    }

    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    engine::Log::Info("Zoom Value " + engine::FormatFloat(wheel));
    if (wheel != 0.0f) {
        ZoomAmount = std::clamp(ZoomAmount + wheel, -MaxZoom, MaxZoom);
        const float room = std::min(std::abs(wheel), MaxZoom - std::abs(ZoomAmount));
        // room has no sign, so the wheel's direction is put back here: far from MaxZoom, -0.1 at
        // ZoomSpeed 10 moves 1 m back.
        t.Translate(engine::Vector3(0.0f, 0.0f, room * ZoomSpeed * (wheel > 0.0f ? 1.0f : -1.0f)));
    }
}

ENGINE_REFLECT(ScreenShotScript) {
    ENGINE_FIELD(ImagePrefix);
    ENGINE_FIELD(imageName);
    ENGINE_FIELD(resolutionX);
    ENGINE_FIELD(CurrentTime);
    ENGINE_FIELD(TakingScreenShots);
    ENGINE_FIELD(StartRecording);
    ENGINE_FIELD(inScreenShot);
    ENGINE_FIELD(paused);
    ENGINE_FIELD(AllowMovement);
    ENGINE_FIELD(LockCurser);
    ENGINE_FIELD(VideoRecordingFPS);
    ENGINE_FIELD(axes);
    ENGINE_FIELD(sensitivityX);
    ENGINE_FIELD(sensitivityY);
    ENGINE_FIELD(minimumX);
    ENGINE_FIELD(maximumX);
    ENGINE_FIELD(minimumY);
    ENGINE_FIELD(maximumY);
    ENGINE_FIELD(rotationY);
    ENGINE_FIELD(MoveSpeed);
    ENGINE_FIELD(ZoomAmount);
    ENGINE_FIELD(MaxZoom);
    ENGINE_FIELD(ZoomSpeed);
    ENGINE_METHOD(TakeScreenShot);
    ENGINE_METHOD(TogglePause);
}

}  // namespace zunk
