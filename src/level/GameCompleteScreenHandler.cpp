/*
 * Copies the amount PayLevelReward stored under "GameCompleteReward" into the Reward text whenever
 * this component is enabled.
 */
#include "level/GameCompleteScreenHandler.h"

#include "platform/prefs/PlayerPrefs.h"

namespace zunk {

ENGINE_REFLECT(GameCompleteScreenHandler) {
    ENGINE_FIELD(Reward);
}

void GameCompleteScreenHandler::OnEnable() {
    if (engine::Text* reward = Reward.get())
        reward->text = std::to_string(engine::PlayerPrefs::GetInt("GameCompleteReward"));
}

}  // namespace zunk
