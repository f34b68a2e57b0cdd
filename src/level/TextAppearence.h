#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace zunk {

// Types fullText into the text widget on its own object, one character every `delay` seconds of
// scaled time, starting when the component starts. The level controller hands it the objective.
class TextAppearence : public engine::Component {
    ENGINE_COMPONENT(TextAppearence, engine::Component)
public:
    float delay = 0.1f;  // s of scaled time per character
    std::string currentText;
    std::string fullText;

    void Start() override;

    engine::Coroutine TypeSentence();
};

}  // namespace zunk
