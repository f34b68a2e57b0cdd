#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// Shows the stored coin and diamond balances; re-reads the store every frame, so any change to
// a balance shows on the next frame without notification.
class CoinsDiamondsDisplayCount : public engine::Component {
    ENGINE_COMPONENT(CoinsDiamondsDisplayCount, engine::Component)
public:
    engine::Ref<engine::Text> CoinsCountDisplay;
    engine::Ref<engine::Text> DiamondsCountDisplay;

    void Update() override;
};

}  // namespace zunk
