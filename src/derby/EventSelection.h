#pragma once
#include "menus/SoundController.h"
#include "platform/core/GameObject.h"

namespace zunk {

// The derby's event kinds, as stored under "SelectedEvent".
enum class DerbyEvent { LastManStanding = 0, DeathMatch = 1, DemoDerby = 2, RockBottom = 3 };

// The derby event screen: each event button clicks, stores its kind under "SelectedEvent" and goes
// on to the level selection; back returns to the hub.
class EventSelection : public engine::Component {
    ENGINE_COMPONENT(EventSelection, engine::Component)
public:
    engine::Ref<engine::GameObject> EventSelectionButtons;  // the panel of the four event buttons
    engine::Ref<SoundController> sound;

    void LastManStandingEventSelected();
    void DeathMatchEventSelected();
    void DemoDerbyEventSelected();
    void RockBottomEventSelected();
    void BackClick();

private:
    void Choose(DerbyEvent event);
};

}  // namespace zunk
