#pragma once
#include <memory>
#include <string>

#include "frame/QTP_UIFade.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"

namespace zunk {

// The animated loading screen: fades the black cover out and the loading screen in, then loads
// the target asynchronously while the progress image, mask and percentage follow the load.
class ASyncSceneLoader : public engine::Component {
    ENGINE_COMPONENT(ASyncSceneLoader, engine::Component)
public:
    engine::Ref<QTP_UIFade> BlackGui;
    engine::Ref<QTP_UIFade> LoadingScreen;
    engine::Ref<engine::GameObject> LoadingScaleImage;
    engine::Ref<engine::GameObject> LoadingTextMaskImage;
    engine::Ref<engine::Text> LoadingPercentage;
    std::shared_ptr<engine::AsyncOperation> async;

    void Update() override;

    void DemoSceneLoadAsync(std::string scene);
    engine::Coroutine CompleteDemoLoading(std::string scene);

private:
    void ShowProgress(float progress);
};

}  // namespace zunk
