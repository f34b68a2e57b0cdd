#pragma once
#include <string>

#include "game/ContentReloadNote.h"
#include "game/content/Problems.h"
#include "platform/services/Input.h"

namespace zunk {

// Drops what a run keeps of the content once it has been read: the resource texts and the
// settings records made from them (store items, themes, tutorial texts). Levels, vehicles and
// rewards are read afresh by each scene that shows them. The ids record stays: the ad settings
// document may have changed it for the run.
void DropContentCaches();

// A level designer's reload of the content while the game runs (F5): every content file of the
// assets folder is read and checked as `--check-content` checks it before anything changes. With
// no problem, what the run keeps of the content is dropped and the current scene is loaded again
// from the new files, with the same preferences (wallet, progress, the chosen level and car).
// With any problem nothing changes. Either way a line on screen and the log say what happened.
class ContentReload {
public:
    static constexpr engine::KeyCode kKey = engine::KeyCode::F5;
    static constexpr const char* kReloaded = "Content reloaded";
    static constexpr const char* kRefused = "Reload refused: ";

    // After each frame: the key pressed in it reloads, and the note's time runs on.
    void AfterFrame();
    // The reload itself; true when the scene is being loaded again.
    bool Reload();
    // What the note says when the check found `problems`: the first (cut to what the note has
    // room for), and how many more the log lists.
    static std::string RefusalNote(const content::Problems& problems);

    const ContentReloadNote& note() const { return note_; }

private:
    void Refuse(const std::string& why);

    ContentReloadNote note_;
};

}  // namespace zunk
