/*
 * Passes completed steps on to the TutorialManager and removes itself once that manager has
 * finished.
 */
#include "tutorial/TutorialCompleteTests.h"

namespace zunk {

ENGINE_REFLECT(TutorialCompleteTests) {
    ENGINE_FIELD(Manager);
    ENGINE_METHOD(DriveCarPressed);
    ENGINE_METHOD(RacePressed);
    ENGINE_METHOD(BrakePressed);
    ENGINE_METHOD(ControlCarPressed);
    ENGINE_METHOD(AllHelpDone);
}

void TutorialCompleteTests::Complete(int step) {
    TutorialManager* manager = Manager.get();
    if (!manager) return;
    manager->TutorialHelpDidCompleted(step);
    // The manager goes only at the end of the frame, so it can still be asked here.
    if (manager->finished()) AllHelpDone();
}

void TutorialCompleteTests::AllHelpDone() {
    Manager.reset();
    engine::Destroy(this);
}

}  // namespace zunk
