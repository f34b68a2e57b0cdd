/*
 * Start saves the time scale, slows the game and counts the dialog as open before the subclass's
 * Opened runs. Close, LeaveAtFullTime and OnDestroy undo this through GiveTimeBack, where slowed_
 * keeps open_ from being lowered twice for one dialog.
 */
#include "menus/ExitDialogueHandler.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace zunk {

int ExitDialogueHandler::open_ = 0;

ENGINE_REFLECT(ExitDialogueHandler) {
    ENGINE_METHOD(Close);
    ENGINE_METHOD(AnyOpen);
    ENGINE_RESET(&ExitDialogueHandler::ResetClassState);
}

void ExitDialogueHandler::ResetClassState() {
    open_ = 0;
}

bool ExitDialogueHandler::AnyOpen() {
    return open_ > 0;
}

void ExitDialogueHandler::Start() {
    // A dialog closed before its start is already due for destruction, so it must not slow the
    // game.
    if (closed_) return;
    scaleFound_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(std::min(scaleFound_, kDialogTimeScale));
    slowed_ = true;
    ++open_;
    Opened();
}

void ExitDialogueHandler::GiveTimeBack(float scale) {
    if (!slowed_) return;
    slowed_ = false;
    --open_;
    engine::Time::SetTimeScale(scale);
}

bool ExitDialogueHandler::LeaveAtFullTime() {
    if (left_) return false;
    left_ = true;
    if (slowed_) {
        GiveTimeBack(1.0f);
    } else {
        engine::Time::SetTimeScale(1.0f);
    }
    return true;
}

void ExitDialogueHandler::Close() {
    // After LeaveAtFullTime this does nothing, so the full scale set there stays.
    GiveTimeBack(scaleFound_);
    if (closed_) return;
    closed_ = true;
    engine::Destroy(&gameObject());
}

void ExitDialogueHandler::OnDestroy() {
    GiveTimeBack(1.0f);
    closed_ = true;
}

}  // namespace zunk
