/*
 * Leaves the store for the scene stored under kBackSceneKey when the back button is pressed.
 */
#include "store/StoreSceneHandler.h"

#include "platform/core/GameObject.h"
#include "store/BackScene.h"

namespace zunk {

void StoreSceneHandler::StoreBackPressed() {
    LoadBackScene(kBackSceneKey);
}

ENGINE_REFLECT(StoreSceneHandler) {
    ENGINE_METHOD(StoreBackPressed);
}

}  // namespace zunk
