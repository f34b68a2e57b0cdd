#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace zunk {

// Shows one of the loading icons (children tagged "AnimatedIcon"); Finalize removes the others.
class LoadingAnimationSelector : public engine::Component {
    ENGINE_COMPONENT(LoadingAnimationSelector, engine::Component)
public:
    std::vector<std::string> names;
    int LoadedAnimationIndex = 0;

    void Update() override;
    int GetLength() const;
    void Finalize();

private:
    std::vector<engine::GameObject*> TaggedChildren() const;
};

}  // namespace zunk
