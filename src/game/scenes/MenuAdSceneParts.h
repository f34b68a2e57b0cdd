#pragma once

namespace engine {
class GameObject;
}

namespace zunk::scenes {

// The menu's offer of coins for a rewarded video: a "Free coins" button under the store buttons,
// shown only while a rewarded video is ready; each video watched to the end pays once.
void AddFreeCoinsOffer(engine::GameObject& canvas);

}  // namespace zunk::scenes
