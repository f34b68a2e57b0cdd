#pragma once
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The race position board: six rows, the player ("myPlayer") and five named opponents. It does
// not work out positions; each Show…Position writes the fixed order of names for the player
// finishing in that place, and the scene binds them to its own events.
class PositionController : public engine::Component {
    ENGINE_COMPONENT(PositionController, engine::Component)
public:
    static constexpr int kRows = 6;
    static constexpr const char* kPlayerName = "myPlayer";

    // The level controller, held as a plain component: the board never reads it.
    engine::Ref<engine::Component> gpController;
    std::vector<engine::Ref<engine::GameObject>> Slots;
    engine::Ref<engine::Text> FirstPosTextSlot;
    engine::Ref<engine::Text> SecPosTextSlot;
    engine::Ref<engine::Text> ThirdPosTextSlot;
    engine::Ref<engine::Text> FourthPosTextSlot;
    engine::Ref<engine::Text> FifthPosTextSlot;
    engine::Ref<engine::Text> SixthPosTextSlot;
    engine::Ref<engine::Text> FirstPosNameSlot;
    engine::Ref<engine::Text> SecPosNameSlot;
    engine::Ref<engine::Text> ThirdPosNameSlot;
    engine::Ref<engine::Text> FourthPosNameSlot;
    engine::Ref<engine::Text> FifthPosNameSlot;
    engine::Ref<engine::Text> SixthPosNameSlot;
    int TotalOpponents = 0;

    void Start() override;

    void ShowFirstPosition();
    void ShowSecondPosition();
    void ShowThirdPosition();
    void ShowFourthPosition();
    void ShowFifthPosition();
    void ShowSixthPosition();
    void ShowPositions();

    // The names of the rows, top first, for the player finishing in `place` (1..6).
    static const char* const* RowsFor(int place);

private:
    void Fill(int place);
};

}  // namespace zunk
