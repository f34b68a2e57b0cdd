/*
 * Reads the stored character number and limits it to the caller's list, so the result is a valid
 * index unless that list is empty.
 */
#include "garage/SelectedCharacter.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

int StoredCharacter(std::size_t count, const std::string& reader) {
    const int stored = engine::PlayerPrefs::GetInt(kSelectedCharacterKey, 0);
    if (stored >= 0 && static_cast<std::size_t>(stored) < count) return stored;
    // Stored 5 of 3 is logged; 0 of 0 is not.
    if (stored != 0 || count != 0)
        engine::Log::Error(reader + ": the stored SelectedCharacter " + std::to_string(stored) +
                           " is not one of the " + std::to_string(count) +
                           " characters; character 0 is used");
    return 0;
}

}  // namespace zunk
