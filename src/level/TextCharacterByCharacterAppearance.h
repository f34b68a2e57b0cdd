#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// Types OriginalText into a text widget a character at a time, CharactersChangedPerSecond
// characters a second of scaled time, once StartAppearance is called; when the whole text shows
// it tells Target (TextCompletelyShownWithCharacterIncrement, to whichever of its components
// has it).
class TextCharacterByCharacterAppearance : public engine::Component {
    ENGINE_COMPONENT(TextCharacterByCharacterAppearance, engine::Component)
public:
    static constexpr const char* kCompletedMessage = "TextCompletelyShownWithCharacterIncrement";

    std::string OriginalText;
    // The widget typed into; the Text on this object when the scene sets none.
    engine::Ref<engine::Text> CurrentText;
    int CurrentCharacterArrayLength = 0;      // characters shown at the next step
    float CharactersChangedPerSecond = 1.0f;  // of scaled time
    engine::Ref<engine::GameObject> Target;   // optional

    void Start() override;

    void StartAppearance();
    void Reset();
    // Repeating delayed-call target.
    void SingleCharacterIncrement();

private:
    engine::Text* Widget();
    bool reportedNoWidget_ = false;
};

}  // namespace zunk
