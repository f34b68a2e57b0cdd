#pragma once
#include <string>
#include <vector>

#include "level/TextCharacterByCharacterAppearance.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace zunk {

// A mission level's opening: intro cameras that take turns at the configured moments until
// AnimDuration, when the level's own camera takes over; beside them, help texts typed one after
// another, NextHelpTextDelay apart, and the OK button once the last one has been read.
class MissionStartAnimation : public engine::Component {
    ENGINE_COMPONENT(MissionStartAnimation, engine::Component)
public:
    float AnimDuration = 0.0f;  // s of scaled time the camera sequence lasts
    std::vector<std::string> MissionStartObjectiveTexts;
    // Its object carries the typer of the help texts.
    engine::Ref<engine::Text> HelpLabel;
    engine::Ref<TextCharacterByCharacterAppearance> CBCApearance;
    int CurrentHelpTextIndex = 0;
    float NextHelpTextDelay = 5.0f;  // s of scaled time from a text's end to the next one
    engine::Ref<engine::GameObject> Ok_Button;
    // Each camera's parent object is shown and hidden with it.
    std::vector<engine::Ref<engine::Camera>> MissionStartCameras;
    // s of scaled time each camera stays before the next takes over.
    std::vector<float> MissionStartCamerasSwitchTimings;
    int currentSelectedMissionStartCamera = 0;

    void Start() override;

    void ShowCurrentHelpTextFromStart();
    void ShowNextHelpText();
    void RefreshMissionStartCameras();
    void SwitchToNextCamera();
    void BackToNormalAfterMissionStartAnim();
    // Sent by the typer once a help text shows whole.
    void TextCompletelyShownWithCharacterIncrement();

private:
    void ShowCamera(engine::Camera* camera, bool shown);
    void ShowOkButton();
    // A delay the scene gave that is not zero or more seconds counts as none.
    float Seconds(float value, const char* field);
};

}  // namespace zunk
