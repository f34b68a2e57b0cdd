/*
 * Gathers the children tagged AnimatedIcon afresh on every call, so an index counts those children
 * only and follows their order. Update refreshes the names and activates just the icon at
 * LoadedAnimationIndex, while Finalize destroys the icons at other positions.
 */
#include "frame/LoadingAnimationSelector.h"

#include "platform/services/Log.h"

namespace zunk {

std::vector<engine::GameObject*> LoadingAnimationSelector::TaggedChildren() const {
    std::vector<engine::GameObject*> icons;
    for (engine::Transform* child : transform().children())
        if (child->gameObject().CompareTag("AnimatedIcon")) icons.push_back(&child->gameObject());
    return icons;
}

int LoadingAnimationSelector::GetLength() const {
    return static_cast<int>(TaggedChildren().size());
}

void LoadingAnimationSelector::Update() {
    std::vector<engine::GameObject*> icons = TaggedChildren();
    names.assign(icons.size(), std::string());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        names[i] = icons[i]->name;
        icons[i]->SetActive(static_cast<int>(i) == LoadedAnimationIndex);
    }
    // This repeats on every update for as long as more than one tagged icon remains.
    if (names.size() > 1) engine::Log::Error("Havent Finalized Loading Screen Animation Yet !!");
}

void LoadingAnimationSelector::Finalize() {
    // The loop walks a separate list of pointers, so destroying a child does not shift the
    // positions still to be compared.
    std::vector<engine::GameObject*> icons = TaggedChildren();
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (static_cast<int>(i) != LoadedAnimationIndex) engine::DestroyImmediate(icons[i]);
}

ENGINE_REFLECT(LoadingAnimationSelector) {
    ENGINE_FIELD(names);
    ENGINE_FIELD(LoadedAnimationIndex);
    ENGINE_METHOD(GetLength);
    ENGINE_METHOD(Finalize);
}

}  // namespace zunk
