#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace zunk {

// One day's cell of the daily reward dialog: its heading, what it pays and the claimed mark.
class DailyRewardUI : public engine::Component {
    ENGINE_COMPONENT(DailyRewardUI, engine::Component)
public:
    static constexpr engine::Color kTodayColor{1.0f, 0.9215686f, 0.01568627f, 1.0f};

    engine::Ref<engine::Text> Heading;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Ammount;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::GameObject> Claimed;  // hidden until the day is claimed

    // This cell becomes the "Today" cell, the glow behind it and its reward pulsing.
    void MarkAsClaim(engine::GameObject* Glow);
    void MarkAsAlreadyClaimed() {}
    void MarkAsToClaimInFuture() {}
};

}  // namespace zunk
