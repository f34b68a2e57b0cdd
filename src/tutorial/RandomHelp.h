#pragma once
#include <string>
#include <vector>

#include "frame/QTP_UIFade.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// Shows its tips one after another in random order, every tip once a cycle, with a fade between
// them (the QTP_UIFade on its own object). The first tip of a new cycle is never the one on screen.
class RandomHelp : public engine::Component {
    ENGINE_COMPONENT(RandomHelp, engine::Component)
public:
    static constexpr float kFadeOutTime = 1.0f;  // s of scaled time before the next tip fades in

    std::vector<std::string> texts;
    // Shown-in-this-cycle marks: a tip is still to come while its mark equals FreeBit.
    std::vector<bool> Checked;
    bool FreeBit = false;
    float DelayPerText = 5.0f;  // s of scaled time
    engine::Ref<engine::Text> Display;
    engine::Ref<QTP_UIFade> Fade;
    int HelpIndex = -1;
    // With exactly one tip: show it once and do not rotate.
    bool DontAnimateIfSingleObject = true;

    void Start() override;

    void SetText();
    // Delayed-call targets.
    void ChangeText();
    void FadeTextIn();
    bool AllDone() const;
    int GetRandomIndex();
};

}  // namespace zunk
