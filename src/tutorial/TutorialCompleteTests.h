#pragma once
#include "platform/core/GameObject.h"
#include "tutorial/TutorialManager.h"

namespace zunk {

// Bound to the tutorial's controls: tells the manager which step the player just completed.
// Step 0 is completed by a control bound to the manager itself.
class TutorialCompleteTests : public engine::Component {
    ENGINE_COMPONENT(TutorialCompleteTests, engine::Component)
public:
    static constexpr int kDriveCarStep = 1;
    static constexpr int kRaceStep = 2;
    static constexpr int kBrakeStep = 3;
    static constexpr int kControlCarStep = 4;

    engine::Ref<TutorialManager> Manager;

    void DriveCarPressed() { Complete(kDriveCarStep); }
    void RacePressed() { Complete(kRaceStep); }
    void BrakePressed() { Complete(kBrakeStep); }
    void ControlCarPressed() { Complete(kControlCarStep); }
    // The tutorial is over: nothing is left to report to.
    void AllHelpDone();

private:
    void Complete(int step);
};

}  // namespace zunk
