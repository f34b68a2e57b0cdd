#pragma once
#include <array>
#include <string>
#include <vector>

#include "derby/RaceLapGate.h"
#include "platform/ui/Event.h"

namespace zunk {

// A race's start/finish line: it counts the cars that cross it after the halfway gate, each once,
// in the order they arrive. When the player arrives its place (1 + the opponents already in)
// fires the matching event, which the scene binds to the position board.
class RaceFinishLine : public engine::Component {
    ENGINE_COMPONENT(RaceFinishLine, engine::Component)
public:
    static constexpr int kPlaces = 6;

    engine::Ref<RaceLapGate> halfwayGate;
    std::vector<std::string> arrivals;  // the cars' names, first to finish first
    int playerPlace = 0;                // 0 until the player finishes
    // For the player finishing first to sixth.
    std::array<engine::Event<>, kPlaces> onPlayerPlace;

    void OnTriggerEnter(engine::Collider& other) override;

    static std::string PlaceText(int place);  // "1st", "2nd", ...

private:
    std::vector<engine::Ref<engine::GameObject>> finished_;
};

}  // namespace zunk
