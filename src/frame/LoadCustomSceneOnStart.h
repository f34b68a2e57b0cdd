#pragma once
#include "frame/ASyncSceneLoader.h"

namespace zunk {

// Starts the animated load of the stored "ZUNKSceneToLoadName".
class LoadCustomSceneOnStart : public engine::Component {
    ENGINE_COMPONENT(LoadCustomSceneOnStart, engine::Component)
public:
    engine::Ref<ASyncSceneLoader> Loader;

    void Start() override;
};

}  // namespace zunk
