#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// A level button's locked or open look: a locked one cannot be pressed and shows its padlock.
class LevelSelectionButton : public engine::Component {
    ENGINE_COMPONENT(LevelSelectionButton, engine::Component)
public:
    engine::Ref<engine::GameObject> Lock;
    engine::Ref<engine::Text> t;

    void LockButton();
    void UnlockButton();

private:
    void SetOpen(bool open);
};

}  // namespace zunk
