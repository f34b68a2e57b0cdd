#pragma once

namespace zunk::scenes {

// The update, information and privacy dialogues of a menu: their watchers with the dialogue
// templates, on one object of the scene being built.
void AddServerDialogueWatchers();

}  // namespace zunk::scenes
