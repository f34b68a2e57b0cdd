/*
 * Keeps two parallel lists: the racers that came through the trigger and where each was last seen.
 * OnTriggerEnter appends to both, and FixedUpdate compares positions at each physics step and
 * drops an entry whose car jumped or no longer exists, so that car has to pass the gate again.
 */
#include "derby/RaceLapGate.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/services/Log.h"

namespace zunk {

ENGINE_REFLECT(RaceLapGate) {
    ENGINE_FIELD(passed);
    ENGINE_FIELD(finishCheck);
}

bool RaceLapGate::IsRacer(const engine::GameObject& object) {
    return object.CompareTag(kPlayerTag) || object.CompareTag(kOpponentTag);
}

bool RaceLapGate::HasPassed(const engine::GameObject& car) const {
    return std::any_of(passed.begin(), passed.end(),
                       [&car](const engine::Ref<engine::GameObject>& p) { return p.get() == &car; });
}

void RaceLapGate::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& car = other.gameObject();
    if (!IsRacer(car) || HasPassed(car)) return;
    passed.emplace_back(&car);
    lastSeenM_.push_back(car.transform().position());
    engine::Log::Info("Race: " + car.name + " is halfway round the lap");
    if (!car.CompareTag(kPlayerTag)) return;
    if (engine::GameObject* check = finishCheck.get())
        check->SetActive(true);
    else
        engine::Log::Warning("RaceLapGate on " + name() + ": no finish check to open for the player");
}

void RaceLapGate::FixedUpdate() {
    // The reflected list can be filled without this one, so the lengths are evened before one
    // index serves both.
    lastSeenM_.resize(passed.size(), engine::Vector3(0.0f));
    for (std::size_t i = 0; i < passed.size();) {
        engine::GameObject* car = passed[i].get();
        const engine::Vector3 at = car ? car->transform().position() : engine::Vector3(0.0f);
        // With the limit at 10 m, a step of 0.8 m keeps the entry and a jump of 40 m drops it.
        if (car && glm::length(at - lastSeenM_[i]) <= kPutBackM) {
            lastSeenM_[i++] = at;
            continue;
        }
        if (car) {
            engine::Log::Info("Race: " + car->name + " was put back; its lap starts again");
            if (car->CompareTag(kPlayerTag))
                if (engine::GameObject* check = finishCheck.get()) check->SetActive(false);
        }
        // The index stays put after an erase because the next car has moved into it; both lists
        // lose the same slot to stay paired.
        passed.erase(passed.begin() + static_cast<std::ptrdiff_t>(i));
        lastSeenM_.erase(lastSeenM_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace zunk
