#pragma once
#include <vector>

#include "frame/QTP_UIFade.h"
#include "platform/core/GameObject.h"
#include "presentation/ObjectLists.h"

namespace zunk {

// Shows one of its objects at a time, changing every DelayPerGameObject seconds with a fade
// out and in, in random order: every object once before any comes again, never the same one
// twice in a row. An object is free while its Checked entry equals FreeBit, so a new round
// frees them all by flipping one flag.
class RandomGameObjectEnabler : public engine::Component {
    ENGINE_COMPONENT(RandomGameObjectEnabler, engine::Component)
public:
    static constexpr float kFadeOutSeconds = 1.5f;

    ObjectList Objects;
    float DelayPerGameObject = 5.0f;  // s
    engine::Ref<QTP_UIFade> Fade;
    std::vector<bool> Checked;
    bool FreeBit = false;
    int LastGameObjectIndex = -1;
    bool DontAnimateIfSingleObject = true;

    void Start() override;

    void SetGameObject();
    int GetRandomIndex();
    // Delayed-call targets.
    void ChangeGameObject();
    void FadeGameObjectIn();

private:
    bool IsFree(int index) const;
    void KeepCheckedInStep();
};

}  // namespace zunk
