/*
 * Start makes two ad calls by name, and Update hands MainMenuSceneName to JumpOnBackKey on each
 * frame to watch for the back key.
 */
#include "menus/SelectionScreenBackHandler.h"

#include "menus/AdControllerCall.h"
#include "menus/BackHandler.h"

namespace zunk {

ENGINE_REFLECT(SelectionScreenBackHandler) {
    ENGINE_FIELD(MainMenuSceneName);
}

void SelectionScreenBackHandler::Start() {
    CallAdController("ShowBannerView");
    CallAdController("ShowSelectionScreenEntredAd");
}

void SelectionScreenBackHandler::Update() {
    BackHandler::JumpOnBackKey(MainMenuSceneName);
}

}  // namespace zunk
