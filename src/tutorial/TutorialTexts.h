#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"

namespace zunk {

// The words of the tutorial and of the loading screen's tips (built-in resource
// "TutorialTexts"). Loaded once per run on first use; whatever is missing or unusable keeps the
// game's own text, so the tutorial always has all its steps and the tips are never empty.
class TutorialTexts {
    ENGINE_CLASS(TutorialTexts)
public:
    static constexpr const char* kResourceName = "TutorialTexts";
    static constexpr const char* kKind = "TutorialTexts";
    // Longer texts do not fit the one-line labels that show them: the hints' strip beside the
    // Reset button, the loading screen's wide lines.
    static constexpr std::size_t kMaxHintBytes = 48;
    static constexpr std::size_t kMaxControlBytes = 18;  // an on-screen key cap
    static constexpr std::size_t kMaxLineBytes = 64;
    static constexpr float kMaxDelay = 30.0f;  // s

    // The lessons in the order they are taught; each names the control its step unlocks.
    enum Lesson { Welcome, Accelerate, Steer, Brake, Reset, kLessonCount };
    static constexpr std::array<const char*, kLessonCount> kLessonNames = {"Welcome", "Accelerate", "Steer",
                                                                           "Brake", "Reset"};
    struct Step {
        std::string Hint;
        // Shown when the step is done; empty for none.
        std::string Done;
        float Delay = 1.0f;  // s of scaled time before the hint shows
    };
    std::array<Step, kLessonCount> Steps;
    // What the controls are called on their on-screen keys, by lesson; the welcome has none and
    // the reset lesson uses the Reset button as it is.
    std::array<std::string, kLessonCount> Controls;
    std::vector<std::string> Tips;
    std::vector<std::string> LoadingLines;

    static TutorialTexts Defaults();
    static const TutorialTexts& Instance();

    // Reads a record from a resource's JSON text: a bad step member keeps its default, a bad
    // tip or line is left out, an empty list keeps the defaults. nullopt (logged) when the text
    // is not such a record.
    static std::optional<TutorialTexts> FromJson(std::string_view text, std::string_view source);

    static void ResetClassState();

private:
    static std::unique_ptr<TutorialTexts> instance;
};

}  // namespace zunk
