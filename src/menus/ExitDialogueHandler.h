#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// What the two exit dialogs share. While one is open the game runs almost stopped (time scale
// 0.01, or slower when a screen beneath, a pause or an outcome, has slowed it more). Closing it
// gives back the scale it found, so a pause beneath stays paused; leaving the scene through it
// sets 1; a scene change that takes it along sets 1 too, as the screen beneath goes with it.
class ExitDialogueHandler : public engine::Component {
    ENGINE_COMPONENT(ExitDialogueHandler, engine::Component)
public:
    static constexpr float kDialogTimeScale = 0.01f;

    void Start() override;
    void OnDestroy() override;

    // The time scale found given back, the dialog destroyed (at the end of the frame).
    void Close();
    // Whether an exit dialog has slowed the game and not given the time back yet: a screen that
    // would set the game going again leaves that to the dialog.
    static bool AnyOpen();
    static void ResetClassState();

protected:
    // The dialog's own start: its ad and its log line, after time has been slowed.
    virtual void Opened() {}
    // The way out that leaves the scene or the game: full time, nothing to give back later.
    // False when the dialog was already left, so a second press does not leave again.
    bool LeaveAtFullTime();

private:
    void GiveTimeBack(float scale);

    float scaleFound_ = 1.0f;
    bool slowed_ = false;
    bool closed_ = false;
    bool left_ = false;
    static int open_;
};

}  // namespace zunk
