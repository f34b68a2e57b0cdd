#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// An object kept across scene changes, one per process: the first one created stays, and a later
// scene's copy removes itself as soon as it is created.
class PersistentSingleton : public engine::Component {
    ENGINE_COMPONENT(PersistentSingleton, engine::Component)
public:
    static engine::Ref<PersistentSingleton> instance;

    // The live one; found in the loaded scenes, else created on an object named after the class.
    static PersistentSingleton* Instance();

    void Awake() override;
};

}  // namespace zunk
