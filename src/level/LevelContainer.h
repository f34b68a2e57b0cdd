#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Math.h"

namespace zunk {

// One entry of a level list: where the player's vehicle starts and how hard the level is.
struct Level {
    engine::Vector3 StartPosition{0.0f};  // world coordinates, m
    std::int32_t DifficultyFactor = 0;

    friend bool operator==(const Level&, const Level&) = default;
};

// Why a level list could not be written or read, naming the file (or the text) and the place in it.
class LevelListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A list of levels kept outside the scene as a small XML document:
//   <LevelContainer><Levels><Level><StartPosition><x/><y/><z/></StartPosition>
//   <DifficultyFactor/></Level>...</Levels></LevelContainer>
// Numbers are written in their XML Schema forms whatever the process locale: a decimal point, the
// shortest float text that reads back to the same value. Reading takes a document with or without
// the XML declaration, skips elements it does not know and leaves a missing field at zero. Every
// failure is thrown as a LevelListError; nothing is caught on the way.
struct LevelContainer {
    std::vector<Level> Levels;

    // Writes the whole list to `path`, replacing what was there. The new file is written beside it
    // and renamed over it, so a crash or a failed write leaves the old file whole. A start position
    // that is not finite is refused before anything is written: the reader would refuse it.
    void Save(const std::filesystem::path& path) const;
    // Reads the existing regular file at `path`.
    static LevelContainer Load(const std::filesystem::path& path);
    // Reads a document held in `text`.
    static LevelContainer LoadFromText(std::string_view text);

    // The document as Save writes it.
    std::string ToText() const;

    // A list is a few lines a level; anything bigger is a mistake or hostile.
    static constexpr std::size_t kMaxBytes = 4u << 20;
    static constexpr std::size_t kMaxLevels = 10000;

    friend bool operator==(const LevelContainer&, const LevelContainer&) = default;
};

}  // namespace zunk
