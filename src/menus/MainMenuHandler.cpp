/*
 * Start makes the first try; TestIconAdShow then either shows the ad or schedules itself again, so
 * the polling ends with the first success.
 */
#include "menus/MainMenuHandler.h"

#include "frame/ZUNKApplication.h"
#include "menus/AdControllerCall.h"

namespace zunk {

void MainMenuHandler::Start() {
    TestIconAdShow();
}

void MainMenuHandler::TestIconAdShow() {
    if (AdControllerInitialized())
        CallAdController("ShowGameStartedAdd");
    else
        Invoke("TestIconAdShow", kPollSeconds);
}

void MainMenuHandler::LoadAdsTestSceneWithLoadingScreen() {
    ZUNKApplication::LoadLevel("AdsTestScene");
}

ENGINE_REFLECT(MainMenuHandler) {
    // Invoke refers to this method by its name as a string, so a rename has to change both.
    ENGINE_METHOD(TestIconAdShow);
    ENGINE_METHOD(LoadAdsTestSceneWithLoadingScreen);
}

}  // namespace zunk
