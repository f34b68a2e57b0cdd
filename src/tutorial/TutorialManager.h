#pragma once
#include <vector>

#include "platform/core/GameObject.h"
#include "tutorial/TutorialHelp.h"

namespace zunk {

// Walks the player through its steps in order: each step's hint (and the control it teaches)
// shows after the step's delay, and the step ends when the player uses that control. After the
// last step the hints go, every control stays shown and the manager removes itself. Nothing is
// kept: the tutorial runs again each time its scene starts.
class TutorialManager : public engine::Component {
    ENGINE_COMPONENT(TutorialManager, engine::Component)
public:
    std::vector<TutorialHelp> Tutorial;
    int CurrentHelpToShowShownIndex = 0;
    engine::Ref<engine::GameObject> TutorialUIParent;

    void Start() override;

    void ScheduleHelpWithIndex(int ind);
    // Delayed-call target: shows the current step.
    void ShowHelp();
    void TutorialHelpDidCompleted(int ind);
    void AllHelpDone();

    // The last step was completed; the component goes at the end of the frame.
    bool finished() const { return finished_; }

private:
    bool finished_ = false;
};

}  // namespace zunk
