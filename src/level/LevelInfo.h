#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"

namespace zunk {

// One mission level of the gameplay scene: where the player's vehicle starts, the objects that
// belong to the level, its objective, optionally the sky used while it is played, and how long
// the player has to finish it.
struct LevelInfo {
    engine::Ref<engine::Transform> playerPos;
    std::vector<engine::Ref<engine::GameObject>> levelObjects;
    std::string levelObjText;
    // A sky material's name; empty keeps the scene's sky.
    std::string SkyBox;
    float timeLimitS = 120.0f;  // of play before the time is up
};

}  // namespace zunk

namespace engine {

// Text form "[playerPos, [object, ...], "objective", sky, timeLimitS]", references by object
// name; the items after the start point may be left off.
template <>
struct FieldCodec<zunk::LevelInfo> {
    static std::string ToText(const zunk::LevelInfo& v);
    static bool FromText(std::string_view text, zunk::LevelInfo& out);
};

}  // namespace engine
