/*
 * Turns a button press into a stored choice and a level change. The four event handlers differ
 * only in the value they give Choose, while BackClick plays the same sound and leaves the stored
 * choice as it was.
 */
#include "derby/EventSelection.h"

#include "frame/ZUNKApplication.h"
#include "platform/prefs/PlayerPrefs.h"

namespace zunk {

void EventSelection::Choose(DerbyEvent event) {
    PlaySound(sound, &SoundController::ButtonAudioSource);
    // Stored before the level change is requested, so the next screen can read it. The enum's
    // numbers are the stored form; renumbering them would change what a saved choice means.
    engine::PlayerPrefs::SetInt("SelectedEvent", static_cast<int>(event));
    ZUNKApplication::LoadLevel("LevelSelection");
}

void EventSelection::LastManStandingEventSelected() {
    Choose(DerbyEvent::LastManStanding);
}

void EventSelection::DeathMatchEventSelected() {
    Choose(DerbyEvent::DeathMatch);
}

void EventSelection::DemoDerbyEventSelected() {
    Choose(DerbyEvent::DemoDerby);
}

void EventSelection::RockBottomEventSelected() {
    Choose(DerbyEvent::RockBottom);
}

void EventSelection::BackClick() {
    PlaySound(sound, &SoundController::ButtonAudioSource);
    ZUNKApplication::LoadLevel("MainMenu_TB");
}

ENGINE_REFLECT(EventSelection) {
    ENGINE_FIELD(EventSelectionButtons);
    ENGINE_FIELD(sound);
    ENGINE_METHOD(LastManStandingEventSelected);
    ENGINE_METHOD(DeathMatchEventSelected);
    ENGINE_METHOD(DemoDerbyEventSelected);
    ENGINE_METHOD(RockBottomEventSelected);
    ENGINE_METHOD(BackClick);
}

}  // namespace zunk
