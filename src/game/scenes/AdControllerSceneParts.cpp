#include "ads/AdInitializer.h"
#include "ads/AdInitializerJS.h"
#include "ads/IconAdHandler.h"
#include "game/scenes/SceneBuilders.h"
#include "platform/core/Prefab.h"
#include "platform/services/Log.h"

namespace zunk::scenes {

// The ad controller of the whole run. Its object outlives scene changes, so the server reads
// running on it are never cut off and AppLovin's event messages always find their receiver.
// The script bridge sits next to it, where its messages must arrive.
void AddAdController() {
    engine::GameObject* controllerObject = engine::GameObject::Create("AdInitializer");
    auto* controller = controllerObject->AddComponent<AdInitializer>();
    if (const engine::Prefab* overlay = engine::Prefab::Find(IconAdHandler::kOverlayTemplateName)) {
        controller->IconAdGO = *overlay;
    } else {
        engine::Log::Warning(
            "No icon-ad overlay template is registered; the ad controller shows no icon ads");
    }
    controllerObject->AddComponent<AdInitializerJS>();
    engine::DontDestroyOnLoad(controllerObject);
}

}  // namespace zunk::scenes
