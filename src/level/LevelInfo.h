#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"

namespace zunk {

// One mission level of the gameplay scene: where the player's vehicle starts, the objects that
// belong to the level, its objective and, optionally, the sky used while it is played.
struct LevelInfo {
    engine::Ref<engine::Transform> playerPos;
    std::vector<engine::Ref<engine::GameObject>> levelObjects;
    std::string levelObjText;
    // A sky material's name; empty keeps the scene's sky.
    std::string SkyBox;
};

}  // namespace zunk

namespace engine {

// Text form "[playerPos, [object, ...], "objective", sky]", references by object name.
template <>
struct FieldCodec<zunk::LevelInfo> {
    static std::string ToText(const zunk::LevelInfo& v);
    static bool FromText(std::string_view text, zunk::LevelInfo& out);
};

}  // namespace engine
