#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "presentation/SmoothTarget.h"

namespace zunk {

// The character selection screen: one stand shown at a time with the camera following it,
// browsing that wraps around both ways, and a choice that is stored at once, walks the chosen
// model off for 3.5 s, shows DoneUI and loads NextScene 1.5 s later.
class CharacterSelection : public engine::Component {
    ENGINE_COMPONENT(CharacterSelection, engine::Component)
public:
    static constexpr float kWalkSeconds = 3.5f;       // scaled time
    static constexpr float kDoneSeconds = 1.5f;       // from the end of the walk to the scene change
    static constexpr const char* kChosen = "Chosen";  // the models' animator bool

    std::vector<engine::Ref<engine::GameObject>> CharacterPositions;
    std::vector<engine::Ref<engine::GameObject>> Characters;
    int selectedCharacter = 0;
    engine::Ref<SmoothTarget> Target;
    engine::Ref<engine::GameObject> UI;
    engine::Ref<engine::GameObject> DoneUI;
    std::string NextScene = "MainMenu_TB";

    void Start() override;

    void RefreshSelectedCharacter();
    void SelectNextCharacter();
    void SelectPrevCharacter();
    void CharacterChosen();
    void StopChosenCharacterWalk();
    void LoadNextScene();

private:
    void SetChosen(bool walking);
    // Once chosen, the fading buttons still take clicks: browsing would hide the walking model and
    // a second choice would store another number and load the next scene twice.
    bool chosen_ = false;
};

}  // namespace zunk
