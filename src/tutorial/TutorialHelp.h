#pragma once
#include <string>
#include <string_view>

#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"

namespace zunk {

// One step of the tutorial: its hint, the control it teaches and what shows once it is done.
struct TutorialHelp {
    engine::Ref<engine::GameObject> HelpGO;
    // Hidden until this step's hint shows; optional.
    engine::Ref<engine::GameObject> ControlGO;
    // Shown when the step is completed; optional.
    engine::Ref<engine::GameObject> GoOnCompletion;
    float Delay = 0.0f;  // s of scaled time from scheduling the step to showing its hint
};

}  // namespace zunk

namespace engine {

// Text form "[HelpGO, ControlGO, GoOnCompletion, Delay]", references by object name.
template <>
struct FieldCodec<zunk::TutorialHelp> {
    static std::string ToText(const zunk::TutorialHelp& v);
    static bool FromText(std::string_view text, zunk::TutorialHelp& out);
};

}  // namespace engine
