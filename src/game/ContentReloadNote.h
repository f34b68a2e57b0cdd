#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace zunk {

// The line a content reload leaves on screen: a dark band across the top of the window, over
// every scene and kept across scene loads, that goes away after a few seconds of real time (a
// paused game still sees it go). The objects live in the runtime; a new runtime makes new ones.
class ContentReloadNote {
public:
    static constexpr double kShownSeconds = 5.0;  // unscaled
    static constexpr const char* kNoteName = "ContentReloadNote";
    static constexpr const char* kTextName = "ContentReloadNoteText";

    // Shows `text` from now on; a refusal is marked in red, a success in green.
    void Show(const std::string& text, bool refused);
    // Hides the note once its time is up.
    void Tick();
    bool shown() const;

private:
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::GameObject> band_;
    engine::Ref<engine::GameObject> label_;
    double hideAt_ = 0.0;
};

}  // namespace zunk
