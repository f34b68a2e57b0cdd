/*
 * Answers the store's back button by loading the scene stored under kBackSceneKey.
 */
#include "store/ProductSceneHandler.h"

#include "platform/core/GameObject.h"
#include "store/BackScene.h"

namespace zunk {

void ProductSceneHandler::StoreBackPressed() {
    LoadBackScene(kBackSceneKey);
}

ENGINE_REFLECT(ProductSceneHandler) {
    ENGINE_METHOD(StoreBackPressed);
}

}  // namespace zunk
