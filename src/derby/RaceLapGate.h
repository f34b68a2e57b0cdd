#pragma once
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace zunk {

// The gate halfway round a race's lap. A car that drives through it has done the first half of
// its lap, so the finish line counts its next crossing; crossing the line at the start, or
// backing over it, counts for nothing. The player's pass also opens the level's check zone on the
// line, closed until then so that such a crossing neither completes nor fails the level. A car
// put back on the grid (the player's Reset) starts its lap again.
class RaceLapGate : public engine::Component {
    ENGINE_COMPONENT(RaceLapGate, engine::Component)
public:
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kOpponentTag = "Opponent";
    // Farther than any car drives in one physics step: a car that moved more was put somewhere.
    static constexpr float kPutBackM = 10.0f;

    std::vector<engine::Ref<engine::GameObject>> passed;  // in the order they came through
    engine::Ref<engine::GameObject> finishCheck;          // switched on when the player passes

    void OnTriggerEnter(engine::Collider& other) override;
    void FixedUpdate() override;

    bool HasPassed(const engine::GameObject& car) const;
    // Whether the object is a car in the race: the player's or an opponent's body.
    static bool IsRacer(const engine::GameObject& object);

private:
    std::vector<engine::Vector3> lastSeenM_;  // where each car of `passed` was at the last step
};

}  // namespace zunk
