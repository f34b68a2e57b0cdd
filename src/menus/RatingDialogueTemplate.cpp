/*
 * Builds the rating dialog in code: a full-screen root with the canvas and the handler, a
 * backdrop, and a centred window with two texts and three buttons. Rect makes the objects below
 * the root, and Label and MakeButton add their parts to what it returns. RatingDialogueTemplate
 * wraps Build in a prefab, so the objects are made when the prefab is instantiated, not when it is
 * registered.
 */
#include "menus/RatingDialogueTemplate.h"

#include "menus/RatingDialogueHandler.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zunk {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The size is added to the area between the anchors: with both anchors at one point it is the full
// size, and with anchors 0 and 1 a size of 0 fills the parent.
GameObject* Rect(const std::string& name, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax,
                 Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return go;
}

GameObject* Label(const std::string& name, GameObject& parent, const std::string& text, Vector2 position,
                  Vector2 size, int fontSize, Color color) {
    GameObject* go = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // The caption lies over its button's face, so it leaves the pointer to the face.
    label->raycastTarget = false;
    return go;
}

void MakeButton(const std::string& name, GameObject& parent, const std::string& caption, Vector2 position,
                Color face, RatingDialogueHandler& handler, const char* method) {
    GameObject* go = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {520, 96});
    go->AddComponent<engine::Image>()->color = face;
    auto* button = go->AddComponent<engine::Button>();
    // The method is given by name, so the string must match an ENGINE_METHOD entry of the handler
    // exactly, including the double t in "RemindMeLatterButtonPressed".
    button->onClick.AddPersistentListener(&handler, method);
    Label("Text", *go, caption, {0, 0}, {500, 80}, 40, Color::white());
}

GameObject* Build() {
    GameObject* root = GameObject::Create("RatingDialogue");
    auto* rootRect = root->AddComponent<engine::RectTransform>();
    rootRect->anchorMin = Vector2(0.0f, 0.0f);
    rootRect->anchorMax = Vector2(1.0f, 1.0f);
    // Above every screen of the scene it opens over.
    root->AddComponent<engine::Canvas>()->sortingOrder = 100;
    // Added before the window is built, because each button needs the handler as its listener's
    // target.
    auto* handler = root->AddComponent<RatingDialogueHandler>();

    // The dimmed backdrop takes the pointer, so nothing behind the dialog can be pressed.
    GameObject* backdrop = Rect("Backdrop", *root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop->AddComponent<engine::Image>()->color = Color{0.0f, 0.0f, 0.0f, 0.7f};

    GameObject* window = Rect("Window", *root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 720});
    window->AddComponent<engine::Image>()->color = Color{0.09f, 0.12f, 0.24f, 1.0f};
    Label("Title", *window, "Enjoying ZUNK Drive?", {0, 270}, {700, 90}, 52, Color::white());
    Label("Message", *window,
          "If you like the game, please take a moment to rate it. It only takes a minute and helps us a lot!",
          {0, 150}, {680, 150}, 32, Color{0.85f, 0.88f, 0.95f, 1.0f});

    // Positions count from the window's centre, upwards positive. The buttons are 96 high and 120
    // apart, which leaves gaps of 24, and the lowest ends at -278, inside the window's edge at
    // -360.
    MakeButton("RateButton", *window, "Rate Now", {0, 10}, Color{0.13f, 0.65f, 0.27f, 1.0f}, *handler,
               "RateButtonPressed");
    MakeButton("RemindMeLaterButton", *window, "Remind Me Later", {0, -110}, Color{0.20f, 0.42f, 0.80f, 1.0f},
               *handler, "RemindMeLatterButtonPressed");
    MakeButton("NotNowButton", *window, "No, Thanks", {0, -230}, Color{0.40f, 0.40f, 0.45f, 1.0f}, *handler,
               "NotNowButtonPressed");
    return root;
}

}  // namespace

const engine::Prefab& RatingDialogueTemplate() {
    // A local static is initialised once, on the first call, so the prefab is registered a single
    // time and the returned reference stays valid for later callers.
    static const engine::Prefab prefab = [] {
        engine::Prefab built("RatingDialogue", &Build);
        engine::Prefab::Register(built);
        return built;
    }();
    return prefab;
}

}  // namespace zunk
