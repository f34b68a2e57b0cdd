#pragma once
#include <string>
#include <vector>

#include "platform/services/Math.h"

namespace zunk::content {

// One intro camera, placed in the world and aimed at a point of the level.
struct IntroCameraRecord {
    engine::Vector3 positionM{0.0f};
    engine::Vector3 lookAtM{0.0f, 0.0f, 1.0f};
    float fieldOfViewDeg = 60.0f;  // vertical
};

// How a level opens, from its "intro" block: a sequence of intro cameras beside typed help
// texts, or a single title shot over a caption.
struct IntroRecord {
    enum class Kind { Sequence, Shot };
    Kind kind = Kind::Sequence;
    std::vector<IntroCameraRecord> cameras;  // a shot has exactly one
    // Sequence only.
    std::vector<float> switchTimingsS;  // how long each camera stays before the next
    float animDurationS = 7.5f;         // from the level's start to its own camera
    std::vector<std::string> helpTexts;
    float charactersPerSecond = 25.0f;
    float nextTextDelayS = 5.0f;  // from a help text's end to the next one
    // Shot only: the line on its panel.
    std::string caption;
};

}  // namespace zunk::content
