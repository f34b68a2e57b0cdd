/*
 * Picks the next scene once, at start, and hands its name to the loader; without a loader nothing
 * is loaded.
 */
#include "garage/CharacterSelectionCheck.h"

#include "garage/SelectedCharacter.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

void CharacterSelectionCheck::Start() {
    ASyncSceneLoader* loader = Loader.get();
    if (!loader) {
        engine::Log::Error("CharacterSelectionCheck on " + name() + ": no Loader; the scene stays");
        return;
    }
    // Asks for the key, not its value: character 0 is a valid choice and would read like none.
    loader->DemoSceneLoadAsync(engine::PlayerPrefs::HasKey(kSelectedCharacterKey) ? "MainMenu_TB"
                                                                                  : "CharacterSelection");
}

ENGINE_REFLECT(CharacterSelectionCheck) {
    ENGINE_FIELD(Loader);
}

}  // namespace zunk
