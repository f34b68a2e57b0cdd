/*
 * Starts the opponents' drivers, then checks each frame whether the derby is won or lost. Both
 * results come from the isDead flags of the cars, and done_ lets only the first result through to
 * the game controller.
 */
#include "level/DerbyComplete.h"

#include "level/GameCompleteCheck.h"
#include "level/GameController.h"
#include "platform/services/Log.h"
#include "platform/vehicle/AIDriver.h"

namespace zunk {

ENGINE_REFLECT(DerbyComplete) {
    ENGINE_FIELD(opponents);
    ENGINE_FIELD(player);
    ENGINE_FIELD(OnCompleteReward);
    ENGINE_FIELD(OpponentsLeftText);
    ENGINE_METHOD(OpponentsLeft);
}

void DerbyComplete::OnEnable() {
    for (const auto& opponent : opponents)
        if (ChaseDamageManager* car = opponent.get(); car && !car->isDead)
            if (auto* driver = car->GetComponent<engine::vehicle::AIDriver>()) driver->SetEnabled(true);
}

// Empty slots count as neither alive nor wrecked, so they do not hold up the win.
int DerbyComplete::OpponentsLeft() const {
    int left = 0;
    for (const auto& opponent : opponents)
        if (const ChaseDamageManager* car = opponent.get(); car && !car->isDead) ++left;
    return left;
}

void DerbyComplete::Update() {
    const int left = OpponentsLeft();
    // shownLeft_ starts at -1, which no count equals, so the first frame writes the text.
    if (left != shownLeft_) {
        shownLeft_ = left;
        if (engine::Text* text = OpponentsLeftText.get())
            text->text = "Opponents left: " + std::to_string(left);
    }
    GameController* controller = GameController::Instance.get();
    if (done_ || !controller) return;
    // Tested before the player's own car, so wrecking the last opponent in the same frame as being
    // wrecked is a win.
    if (left == 0) {
        done_ = true;
        CompleteWithReward(*controller, OnCompleteReward, "DerbyComplete");
    } else if (ChaseDamageManager* own = player.get(); own && own->isDead) {
        done_ = true;
        engine::Log::Info("DerbyComplete: the player's car is wrecked");
        controller->GameFailed();
    }
}

}  // namespace zunk
