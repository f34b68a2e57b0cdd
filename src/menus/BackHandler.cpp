#include "menus/BackHandler.h"

#include "menus/AdControllerCall.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(BackHandler) {
    ENGINE_FIELD(BackSceneName);
}

void BackHandler::JumpOnBackKey(const std::string& scene) {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    engine::Log::Info("selectionscene Back1 ");
    // An unknown name is logged by the scene manager and the player stays where they are.
    engine::SceneManager::LoadScene(scene);
    engine::Log::Info("selectionscene Back 2");
}

void BackHandler::Start() {
    CallAdController("ShowBannerView");
}

void BackHandler::Update() {
    JumpOnBackKey(BackSceneName);
}

}  // namespace zunk
