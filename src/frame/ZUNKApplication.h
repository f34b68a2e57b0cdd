#pragma once
#include <string>

#include "platform/core/Reflection.h"

namespace zunk {

// Every ordinary scene change goes through LoadLevel, which passes through the loading scene.
class ZUNKApplication {
    ENGINE_CLASS(ZUNKApplication)
public:
    // Displays of the main menu in this run; not persisted.
    static int MainMenuDisplayCount;

    // Stores the target under "ZUNKSceneToLoadName" and loads the loading scene at once.
    static void LoadLevel(std::string name);
};

}  // namespace zunk
