/*
 * Loads the MainMenu level on a back press; the method is registered for reflection.
 */
#include "ads/AdsTestSceneHandler.h"

#include "frame/ZUNKApplication.h"

namespace zunk {

void AdsTestSceneHandler::BackButtonPressed() {
    ZUNKApplication::LoadLevel("MainMenu");
}

ENGINE_REFLECT(AdsTestSceneHandler) {
    ENGINE_METHOD(BackButtonPressed);
}

}  // namespace zunk
