#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// "Level " and how many levels are open.
class LevelDisplayCount : public engine::Component {
    ENGINE_COMPONENT(LevelDisplayCount, engine::Component)
public:
    engine::Ref<engine::Text> LevelNo;

    void Start() override;
};

// The prefix and the stored level choice as it is kept: the 0-based index, so the first level
// reads "Level 0".
class RefreshLevelNoOnStart : public engine::Component {
    ENGINE_COMPONENT(RefreshLevelNoOnStart, engine::Component)
public:
    std::string LevelPrefix = "Level ";
    engine::Ref<engine::Text> Label;

    void Start() override;
};

}  // namespace zunk
