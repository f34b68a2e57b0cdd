#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// Shows one of its lines, drawn at random, in the text on its own object when it starts.
class RandomText : public engine::Component {
    ENGINE_COMPONENT(RandomText, engine::Component)
public:
    engine::Ref<engine::Text> Display;
    std::vector<std::string> Texts;

    void Start() override;
};

}  // namespace zunk
