/*
 * Runs the tutorial as a chain of delayed calls. Start hides the steps' objects and schedules step
 * 0; ShowHelp brings up the current step, and TutorialHelpDidCompleted closes it and schedules the
 * next. CurrentHelpToShowShownIndex links them: ShowHelp takes no argument and reads it when the
 * delay runs out. The finished_ flag makes the ending happen once.
 */
#include "tutorial/TutorialManager.h"

#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(TutorialManager) {
    ENGINE_FIELD(Tutorial);
    ENGINE_FIELD(CurrentHelpToShowShownIndex);
    ENGINE_FIELD(TutorialUIParent);
    ENGINE_METHOD(ScheduleHelpWithIndex);
    ENGINE_METHOD(ShowHelp);
    ENGINE_METHOD(TutorialHelpDidCompleted);
    ENGINE_METHOD(AllHelpDone);
}

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.get()) go->SetActive(active);
}

}  // namespace

void TutorialManager::Start() {
    CurrentHelpToShowShownIndex = 0;
    SetActive(TutorialUIParent, true);
    for (const TutorialHelp& step : Tutorial) {
        if (!step.HelpGO) engine::Log::Warning("TutorialManager: a step has no hint to show");
        SetActive(step.HelpGO, false);
        SetActive(step.GoOnCompletion, false);
        SetActive(step.ControlGO, false);
    }
    ScheduleHelpWithIndex(0);
}

void TutorialManager::ScheduleHelpWithIndex(int ind) {
    // Completing the last step leads here with one index too many: with 5 steps, 5 returns and the
    // current index stays 4.
    if (ind < 0 || static_cast<std::size_t>(ind) >= Tutorial.size()) return;
    CurrentHelpToShowShownIndex = ind;
    // Only the current step's hint may come: one still waiting belongs to a step already done.
    CancelInvoke("ShowHelp");
    Invoke("ShowHelp", Tutorial[static_cast<std::size_t>(ind)].Delay);
}

void TutorialManager::ShowHelp() {
    const int ind = CurrentHelpToShowShownIndex;
    if (ind < 0 || static_cast<std::size_t>(ind) >= Tutorial.size()) return;
    const TutorialHelp& step = Tutorial[static_cast<std::size_t>(ind)];
    SetActive(step.HelpGO, true);
    SetActive(step.ControlGO, true);
}

void TutorialManager::TutorialHelpDidCompleted(int ind) {
    if (finished_ || Tutorial.empty()) return;
    const bool last = ind == static_cast<int>(Tutorial.size()) - 1;
    // A report for a step other than the current one changes nothing here: of 5 steps with 1
    // current, 2 is ignored, while 4 skips this block and still ends the tutorial.
    if (ind == CurrentHelpToShowShownIndex) {
        const TutorialHelp& step = Tutorial[static_cast<std::size_t>(ind)];
        SetActive(step.HelpGO, false);
        SetActive(step.GoOnCompletion, true);
        ScheduleHelpWithIndex(ind + 1);
    }
    // The last step ends the tutorial even when it comes early.
    if (last) AllHelpDone();
}

void TutorialManager::AllHelpDone() {
    if (finished_) return;
    finished_ = true;
    // Needed when the last step is completed before its hint came: scheduling the step after it
    // returned without cancelling.
    CancelInvoke("ShowHelp");
    if (engine::GameObject* parent = TutorialUIParent.get()) engine::Destroy(parent);
    // Also shows the controls of steps that were never reached, since an early end skips their
    // ShowHelp.
    for (const TutorialHelp& step : Tutorial) SetActive(step.ControlGO, true);
    engine::Log::Info("TutorialManager: every lesson is done; all controls are free");
    engine::Destroy(this);
}

}  // namespace zunk
