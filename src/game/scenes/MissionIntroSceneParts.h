#pragma once
#include <vector>

#include "game/content/LevelRecord.h"

namespace engine {
class GameObject;
}

namespace zunk::scenes {

// The opening of the chosen level, when levels.json gives it an "intro": its intro cameras and,
// on `canvas`, the help panel ("MissionHelpPanel", closed by its "MissionHelpOkButton") of a
// sequence or the caption panel ("IntroTitlePanel") of a title shot. Built after the driving
// interface, so the pause and outcome screens still cover it.
void AddMissionIntro(engine::GameObject& canvas, const std::vector<content::LevelRecord>& levels, int level);

}  // namespace zunk::scenes
