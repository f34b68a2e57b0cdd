/*
 * Picks one line at random when the component starts and puts it in the Text on the same object.
 */
#include "tutorial/RandomText.h"

#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace zunk {

ENGINE_REFLECT(RandomText) {
    ENGINE_FIELD(Display);
    ENGINE_FIELD(Texts);
}

void RandomText::Start() {
    Display = GetComponent<engine::Text>();
    // Has to return before the draw, since an empty list has no index to pick.
    if (Texts.empty()) {
        engine::Log::Warning("RandomText on " + gameObject().name + ": no lines to choose from");
        return;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(Texts.size()));
    if (engine::Text* display = Display.get()) display->text = Texts[static_cast<std::size_t>(pick)];
}

}  // namespace zunk
