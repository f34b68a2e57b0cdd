/*
 * Fills the board's name column from a fixed table. Each Show method for a place passes its number
 * to Fill, which gets the matching order from RowsFor and copies it into the six name texts, top
 * row first. Nothing is computed from the race itself, so the caller must already know the
 * player's place.
 */
#include "derby/PositionController.h"

#include <array>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(PositionController) {
    ENGINE_FIELD(gpController);
    ENGINE_FIELD(Slots);
    ENGINE_FIELD(FirstPosTextSlot);
    ENGINE_FIELD(SecPosTextSlot);
    ENGINE_FIELD(ThirdPosTextSlot);
    ENGINE_FIELD(FourthPosTextSlot);
    ENGINE_FIELD(FifthPosTextSlot);
    ENGINE_FIELD(SixthPosTextSlot);
    ENGINE_FIELD(FirstPosNameSlot);
    ENGINE_FIELD(SecPosNameSlot);
    ENGINE_FIELD(ThirdPosNameSlot);
    ENGINE_FIELD(FourthPosNameSlot);
    ENGINE_FIELD(FifthPosNameSlot);
    ENGINE_FIELD(SixthPosNameSlot);
    ENGINE_FIELD(TotalOpponents);
    ENGINE_METHOD(ShowFirstPosition);
    ENGINE_METHOD(ShowSecondPosition);
    ENGINE_METHOD(ShowThirdPosition);
    ENGINE_METHOD(ShowFourthPosition);
    ENGINE_METHOD(ShowFifthPosition);
    ENGINE_METHOD(ShowSixthPosition);
    ENGINE_METHOD(ShowPositions);
}

namespace {

using Rows = std::array<const char*, PositionController::kRows>;

// The orders are the board's own, one per place of the player; they follow no rule.
constexpr std::array<Rows, PositionController::kRows> kOrders{{
    {"myPlayer", "Charles", "John", "David", "Phillip", "Ben"},
    {"Charles", "myPlayer", "John", "Phillip", "David", "Ben"},
    {"John", "Charles", "myPlayer", "Phillip", "Ben", "David"},
    {"David", "Ben", "Phillip", "myPlayer", "Charles", "John"},
    {"Charles", "Ben", "Phillip", "David", "myPlayer", "John"},
    {"Charles", "Ben", "Phillip", "David", "John", "myPlayer"},
}};

}  // namespace

// Gives a pointer to kRows names in static storage: nothing to free, and no end marker, so callers
// must count to kRows. Outside 1..6 the result is null. Place 4 reads table entry 3: David, Ben,
// Phillip, myPlayer, Charles, John, with the player in the fourth row.
const char* const* PositionController::RowsFor(int place) {
    if (place < 1 || place > kRows) return nullptr;
    return kOrders[static_cast<std::size_t>(place - 1)].data();
}

void PositionController::Start() {
    // The key is the one EventSettings stores; 0 stands in when it was never written. It is read
    // once, so a later change does not reach this board.
    TotalOpponents = engine::PlayerPrefs::GetInt("OpponentsNum", 0);
}

// `place` must be within 1..kRows, because the pointer from RowsFor is used unchecked; the callers
// below pass the constants 1 to 6.
void PositionController::Fill(int place) {
    // The order here ties each text to its row, and must stay top to bottom to match the name
    // table.
    const engine::Ref<engine::Text>* rows[kRows] = {&FirstPosNameSlot,  &SecPosNameSlot,   &ThirdPosNameSlot,
                                                    &FourthPosNameSlot, &FifthPosNameSlot, &SixthPosNameSlot};
    const char* const* names = RowsFor(place);
    for (int row = 0; row < kRows; ++row) {
        // A missing text costs only its own row; the others are still filled.
        if (engine::Text* text = rows[row]->get()) {
            text->text = names[row];
        } else {
            engine::Log::Warning("PositionController on " + name() + ": row " + std::to_string(row + 1) +
                                 " has no name text");
        }
    }
}

void PositionController::ShowFirstPosition() {
    Fill(1);
}
void PositionController::ShowSecondPosition() {
    Fill(2);
}
void PositionController::ShowThirdPosition() {
    Fill(3);
}
void PositionController::ShowFourthPosition() {
    Fill(4);
}
void PositionController::ShowFifthPosition() {
    Fill(5);
}
void PositionController::ShowSixthPosition() {
    Fill(6);
}

void PositionController::ShowPositions() {}

}  // namespace zunk
