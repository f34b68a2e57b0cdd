/*
 * Each trigger contact passes a series of checks: a racer, past the halfway gate, not yet counted.
 * A car that passes them is appended, and the length of the list is its place. Only the player's
 * arrival goes on to set playerPlace and fire an event.
 */
#include "derby/RaceFinishLine.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(RaceFinishLine) {
    ENGINE_FIELD(halfwayGate);
    ENGINE_FIELD(arrivals);
    ENGINE_FIELD(playerPlace);
}

std::string RaceFinishLine::PlaceText(int place) {
    const char* suffix = "th";
    // Numbers ending in 11 to 13 keep "th": 12 gives "12th", while 22 gives "22nd".
    if (place % 100 < 11 || place % 100 > 13) {
        if (place % 10 == 1) suffix = "st";
        if (place % 10 == 2) suffix = "nd";
        if (place % 10 == 3) suffix = "rd";
    }
    return std::to_string(place) + suffix;
}

void RaceFinishLine::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& car = other.gameObject();
    if (!RaceLapGate::IsRacer(car)) return;
    const RaceLapGate* gate = halfwayGate.get();
    if (!gate) {
        engine::Log::Error("RaceFinishLine on " + name() + ": no halfway gate; no car can finish");
        return;
    }
    // The crossing at the start, or a car backing over the line, before it went round.
    if (!gate->HasPassed(car)) return;
    // Compares the object and not its name, so two cars with the same name both count.
    const bool already =
        std::any_of(finished_.begin(), finished_.end(),
                    [&car](const engine::Ref<engine::GameObject>& f) { return f.get() == &car; });
    if (already) return;
    finished_.emplace_back(&car);
    arrivals.push_back(car.name);
    // Taken after the append, so the first car gets 1.
    const int place = static_cast<int>(arrivals.size());
    engine::Log::Info("Race: " + car.name + " finishes " + PlaceText(place));
    if (!car.CompareTag(RaceLapGate::kPlayerTag)) return;
    // A seventh place has no event, and indexing with it would run past the array; playerPlace
    // then stays as it was.
    if (place > kPlaces) {
        engine::Log::Error("RaceFinishLine on " + name() + ": the player finishes " + PlaceText(place) +
                           ", past the board's " + std::to_string(kPlaces) + " places");
        return;
    }
    // Set before the event fires, so a listener can already read it; place 1 fires element 0.
    playerPlace = place;
    onPlayerPlace[static_cast<std::size_t>(place - 1)].Invoke();
}

}  // namespace zunk
