/*
 * Builds interface objects in code and attaches colour-theme appliers to them. The Make functions
 * each create a game object, give it a RectTransform and return the pointer, so a caller can add
 * components to it or use it as the parent of the next call. ThemeMenu belongs at the end, over a
 * finished canvas: it ensures the scene's selector exists, then ThemeTree walks the children and
 * calls AddTheme where a rule matches. Objects added after that walk need their own AddTheme call.
 */
#include "game/scenes/UiBuilder.h"

#include "menus/UI_ColorApply.h"
#include "menus/UI_ColorSelector.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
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
    // With both anchors on one point, sizeDelta is the plain width and height and doesn't follow
    // the parent's size.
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
    // With stretched anchors sizeDelta is added to the parent's size, so zero is an exact fit.
    // FillsParent tests for these same three values; changing them here alone would stop ThemeTree
    // from recognising panels.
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
    // Keeps the label out of pointer hit tests, so text lying on a button doesn't take its clicks.
    label->raycastTarget = false;
    return go;
}

namespace {

bool IsControl(const engine::GameObject& go) {
    return go.GetComponent<engine::Button>() || go.GetComponent<engine::Dropdown>();
}

bool FillsParent(const engine::GameObject& go) {
    const auto* rect = go.GetComponent<engine::RectTransform>();
    return rect && rect->anchorMin == engine::Vector2(0.0f, 0.0f) &&
           rect->anchorMax == engine::Vector2(1.0f, 1.0f) && rect->sizeDelta == engine::Vector2(0.0f, 0.0f);
}

// Depth first, and the first matching branch wins, so one visit adds at most one applier.
// `onCanvas` holds while every ancestor below the canvas fills its parent, and `inControl` stays
// true for everything under a button or dropdown. A label on a button therefore gets Main, while
// the same label directly on a panel gets Secondary.
void ThemeTree(engine::GameObject& go, bool onCanvas, bool inControl) {
    const bool control = IsControl(go);
    if (control)
        AddTheme(go, ContentType::Main);
    else if (go.GetComponent<engine::Text>())
        AddTheme(go, inControl ? ContentType::Main : ContentType::Secondary);
    else if (onCanvas && go.GetComponent<engine::Image>() && FillsParent(go))
        AddTheme(go, ContentType::Secondary);
    // Panels filling the canvas are grounds for what lies on them, so their children count as on it.
    const bool ground = onCanvas && FillsParent(go);
    for (engine::Transform* child : go.transform().children())
        ThemeTree(child->gameObject(), ground, inControl || control);
}

}  // namespace

void AddTheme(engine::GameObject& element, ContentType type, bool inverted) {
    if (element.GetComponent<engine::Button>())
        if (auto* face = element.GetComponent<engine::Image>()) face->color = engine::Color::white();
    auto* apply = element.AddComponent<UI_ColorApply>();
    apply->Type = type;
    apply->Inverted = inverted;
}

// Found by name, so a control bound before ThemeMenu and ThemeMenu itself share one selector.
UI_ColorSelector& ThemeSelector() {
    constexpr const char* kName = "ThemeSelector";
    // The previous scene's objects are gone while a scene is built, so this one is the scene's.
    if (engine::GameObject* existing = engine::GameObject::FindIncludingInactive(kName))
        if (auto* selector = existing->GetComponent<UI_ColorSelector>()) return *selector;
    auto* selector = engine::GameObject::Create(kName)->AddComponent<UI_ColorSelector>();
    selector->FollowThemeChoice = true;
    return *selector;
}

void ThemeMenu(engine::GameObject& canvas) {
    // The result is dropped: the call only makes sure a selector exists when no control asked for
    // one earlier.
    ThemeSelector();
    for (engine::Transform* child : canvas.transform().children())
        ThemeTree(child->gameObject(), true, false);
}

}  // namespace zunk::ui
