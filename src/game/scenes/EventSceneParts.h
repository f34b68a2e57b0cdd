#pragma once

namespace engine {
class GameObject;
}
namespace zunk {
class MainMenuButtons;
}

// The derby event screen and the hub's way to it.
namespace zunk::scenes {

// The "EventSelection" scene: the event's settings (opponents, damage, weather, time of day, each
// with < and >) beside the four event kinds, which lead on to the level selection; Back and the
// back key return to the hub.
void BuildEventSelection();
// The hub's "Events" button ("EventsButton"), under Play, opening the event screen through `hub`.
void AddEventsButton(engine::GameObject& canvas, MainMenuButtons& hub);

}  // namespace zunk::scenes
