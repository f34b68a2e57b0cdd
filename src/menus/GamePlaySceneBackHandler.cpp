/*
 * Swaps the banner for the gameplay-start ad event when the scene starts; the back key itself is
 * inherited.
 */
#include "menus/GamePlaySceneBackHandler.h"

#include "menus/AdControllerCall.h"

namespace zunk {

ENGINE_REFLECT(GamePlaySceneBackHandler) {}

void GamePlaySceneBackHandler::Start() {
    CallAdController("HideBannerView");
    CallAdController("ShowGamePlayStartAdd");
}

}  // namespace zunk
