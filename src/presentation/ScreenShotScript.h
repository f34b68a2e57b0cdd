#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace zunk {

ENGINE_ENUM(RotationAxes, int, MouseXAndY = 0, MouseX = 1, MouseY = 2)

// A developer's capture tool for promotional images, on a camera: F takes a shot, I and O start
// and stop recording a shot every 1/VideoRecordingFPS s of game time, P pauses and resumes the
// game; with AllowMovement, W/A/S/D, the mouse and the wheel fly the camera. Shots are
// "<ImagePrefix><number>.png" in the data folder, numbered on from the stored "ImageName".
class ScreenShotScript : public engine::Component {
    ENGINE_COMPONENT(ScreenShotScript, engine::Component)
public:
    static constexpr const char* kImageNameKey = "ImageName";

    std::string ImagePrefix = "Image ";
    int imageName = 0;    // the last shot's number
    int resolutionX = 4;  // each axis of a shot is this many times the screen's
    float CurrentTime = 0.0f;
    bool TakingScreenShots = false;
    bool StartRecording = false;
    bool inScreenShot = false;
    bool paused = false;
    bool AllowMovement = false;
    bool LockCurser = false;
    int VideoRecordingFPS = 12;  // shots per second of game time while recording
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.0f;  // degrees per mouse axis unit
    float sensitivityY = 15.0f;
    float minimumX = -360.0f;  // degrees
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    float rotationY = 0.0f;
    float MoveSpeed = 20.0f;  // m per second
    float ZoomAmount = 0.0f;
    float MaxZoom = 100000000.0f;
    float ZoomSpeed = 10.0f;  // m per wheel unit

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Also a delayed-call target while recording.
    void TakeScreenShot();
    void TogglePause();

private:
    void MoveCamera();
};

}  // namespace zunk
