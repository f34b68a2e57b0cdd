/*
 * Plays a level's opening as two independent sequences, both begun in Start and paced by Invoke
 * calls that name a method. In one, help texts follow each other until the OK button shows:
 * ShowCurrentHelpTextFromStart begins a text, and once it is complete ShowNextHelpText is
 * scheduled. In the other, SwitchToNextCamera steps through the intro cameras until
 * BackToNormalAfterMissionStartAnim turns them off. The methods invoked by name are also
 * registered in the reflection block, so a rename has to cover both.
 */
#include "level/MissionStartAnimation.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/services/Log.h"

namespace zunk {

void MissionStartAnimation::Start() {
    engine::Log::Info("Mission Start Animation 1" + gameObject().name);
    currentSelectedMissionStartCamera = 0;
    CurrentHelpTextIndex = 0;
    engine::Text* label = HelpLabel.get();
    CBCApearance = label ? label->GetComponent<TextCharacterByCharacterAppearance>() : nullptr;
    if (!CBCApearance)
        engine::Log::Error(
            "MissionStartAnimation on " + name() +
            (label ? ": HelpLabel " + label->name() + " has no TextCharacterByCharacterAppearance"
                   : std::string(": HelpLabel is not set")) +
            "; the help texts are not shown");
    if (engine::GameObject* ok = Ok_Button.get()) ok->SetActive(false);
    engine::Log::Info("Mission Start Animation 1.5");

    ShowCurrentHelpTextFromStart();

    Invoke("BackToNormalAfterMissionStartAnim", Seconds(AnimDuration, "AnimDuration"));
    RefreshMissionStartCameras();
    // Timings are gaps between switches, not times from the start, so they are summed: 2, 3 and
    // 1.5 switch at 2, 5 and 6.5 seconds. A refused timing counts as 0, and its switch falls due
    // together with the one before.
    float at = 0.0f;
    for (float timing : MissionStartCamerasSwitchTimings) {
        at += Seconds(timing, "a switch timing");
        Invoke("SwitchToNextCamera", at);
    }
    engine::Log::Info("Mission Start Animation 3");
}

void MissionStartAnimation::ShowCurrentHelpTextFromStart() {
    // An empty list ends here as well: index 0 of 0 texts goes straight to the OK button.
    if (CurrentHelpTextIndex < 0 ||
        static_cast<std::size_t>(CurrentHelpTextIndex) >= MissionStartObjectiveTexts.size()) {
        // Nothing (more) to read: the player may go on at once.
        engine::Log::Error("MissionStartAnimation on " + name() + ": no help text " +
                           std::to_string(CurrentHelpTextIndex) + " of " +
                           std::to_string(MissionStartObjectiveTexts.size()) + "; the OK button shows");
        ShowOkButton();
        return;
    }
    // Without a typer each text takes up only NextHelpTextDelay: three texts with a delay of 2
    // bring the button after 6 seconds.
    if (TextCharacterByCharacterAppearance* typer = CBCApearance.get()) {
        typer->OriginalText = MissionStartObjectiveTexts[static_cast<std::size_t>(CurrentHelpTextIndex)];
        typer->StartAppearance();
        typer->Target = &gameObject();
    } else {
        // Without a typer no text ever completes; the OK button must still come.
        TextCompletelyShownWithCharacterIncrement();
    }
    engine::Log::Info("Mission Start Animation 2");
}

void MissionStartAnimation::ShowNextHelpText() {
    ++CurrentHelpTextIndex;
    const int count = static_cast<int>(MissionStartObjectiveTexts.size());
    // With three texts, the call that follows the last one raises the index to 3, which is no
    // longer below count, so the button shows.
    if (CurrentHelpTextIndex < count) {
        ShowCurrentHelpTextFromStart();
        return;
    }
    // Called once more than there are texts (by a script, say), it stays at the end.
    CurrentHelpTextIndex = count;
    ShowOkButton();
}

void MissionStartAnimation::RefreshMissionStartCameras() {
    for (std::size_t i = 0; i < MissionStartCameras.size(); ++i)
        ShowCamera(MissionStartCameras[i].get(), static_cast<int>(i) == currentSelectedMissionStartCamera);
}

void MissionStartAnimation::SwitchToNextCamera() {
    ++currentSelectedMissionStartCamera;
    // Once the index passes the last camera nothing is refreshed, so that camera stays on until
    // the animation ends.
    if (currentSelectedMissionStartCamera < static_cast<int>(MissionStartCameras.size()))
        RefreshMissionStartCameras();
}

void MissionStartAnimation::BackToNormalAfterMissionStartAnim() {
    // A switch still due would bring an intro camera back over the level's own.
    CancelInvoke("SwitchToNextCamera");
    for (const auto& camera : MissionStartCameras) ShowCamera(camera.get(), false);
}

void MissionStartAnimation::TextCompletelyShownWithCharacterIncrement() {
    Invoke("ShowNextHelpText", Seconds(NextHelpTextDelay, "NextHelpTextDelay"));
}

void MissionStartAnimation::ShowCamera(engine::Camera* camera, bool shown) {
    if (!camera) return;
    camera->SetEnabled(shown);
    // The parent object is switched along with the camera, so each intro camera needs a parent of
    // its own; with a shared one, the last camera handled would decide for all.
    if (engine::Transform* parent = camera->transform().parent()) parent->gameObject().SetActive(shown);
}

void MissionStartAnimation::ShowOkButton() {
    if (engine::GameObject* ok = Ok_Button.get()) ok->SetActive(true);
}

// Checks a delay setting before it goes to Invoke. A negative, infinite or NaN value is logged
// under its field name and becomes 0, so the sequence carries on at once instead of stalling.
float MissionStartAnimation::Seconds(float value, const char* field) {
    if (std::isfinite(value) && value >= 0.0f) return value;
    engine::Log::Error("MissionStartAnimation on " + name() + ": " + field + " " +
                       engine::FieldCodec<float>::ToText(value) + " is not zero or more seconds; taken as 0");
    return 0.0f;
}

ENGINE_REFLECT(MissionStartAnimation) {
    ENGINE_FIELD(AnimDuration);
    ENGINE_FIELD(MissionStartObjectiveTexts);
    ENGINE_FIELD(HelpLabel);
    ENGINE_FIELD(CBCApearance);
    ENGINE_FIELD(CurrentHelpTextIndex);
    ENGINE_FIELD(NextHelpTextDelay);
    ENGINE_FIELD(Ok_Button);
    ENGINE_FIELD(MissionStartCameras);
    ENGINE_FIELD(MissionStartCamerasSwitchTimings);
    ENGINE_FIELD(currentSelectedMissionStartCamera);
    ENGINE_METHOD(ShowCurrentHelpTextFromStart);
    ENGINE_METHOD(ShowNextHelpText);
    ENGINE_METHOD(RefreshMissionStartCameras);
    ENGINE_METHOD(SwitchToNextCamera);
    ENGINE_METHOD(BackToNormalAfterMissionStartAnim);
    ENGINE_METHOD(TextCompletelyShownWithCharacterIncrement);
}

}  // namespace zunk
