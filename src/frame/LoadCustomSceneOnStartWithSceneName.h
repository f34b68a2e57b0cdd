#pragma once
#include <string>

#include "frame/ASyncSceneLoader.h"

namespace zunk {

// Starts the animated load of a scene named in the scene itself.
class LoadCustomSceneOnStartWithSceneName : public engine::Component {
    ENGINE_COMPONENT(LoadCustomSceneOnStartWithSceneName, engine::Component)
public:
    std::string SceneName = "MainMenu";
    engine::Ref<ASyncSceneLoader> Loader;

    void Start() override;
};

}  // namespace zunk
