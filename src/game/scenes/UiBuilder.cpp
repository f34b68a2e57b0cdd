#include "game/scenes/UiBuilder.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zunk::ui {

engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

engine::GameObject* MakeRect(const std::string& name, engine::GameObject& parent, engine::Vector2 position,
                             engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchorMin = engine::Vector2(0.5f, 0.5f);
    rect->anchorMax = engine::Vector2(0.5f, 0.5f);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return go;
}

engine::GameObject* MakePanel(const std::string& name, engine::GameObject& parent, engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchorMin = engine::Vector2(0.0f, 0.0f);
    rect->anchorMax = engine::Vector2(1.0f, 1.0f);
    rect->sizeDelta = engine::Vector2(0.0f, 0.0f);
    go->AddComponent<engine::Image>()->color = color;
    return go;
}

engine::GameObject* MakeLabel(const std::string& name, engine::GameObject& parent, const std::string& text,
                              engine::Vector2 position, engine::Vector2 size, int fontSize) {
    engine::GameObject* go = MakeRect(name, parent, position, size);
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    // The scenes' panels are dark: light text, centred in its box.
    label->color = engine::Color::white();
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return go;
}

}  // namespace zunk::ui
