#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// Shows its texts one after another in the text element on its own object, each for
// `StepSeconds` of scaled time, from the first every time it is enabled; the last one stays.
// A start countdown ("3", "2", "1", "GO!") is its use.
class TextSequence : public engine::Component {
    ENGINE_COMPONENT(TextSequence, engine::Component)
public:
    std::vector<std::string> Texts;
    float StepSeconds = 1.5f;  // s
    float elapsed = 0.0f;      // s since it was enabled

    void OnEnable() override;
    void Update() override;

private:
    void Show();
};

}  // namespace zunk
