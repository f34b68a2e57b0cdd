/*
 * Builds the three server dialogues in code and registers them as named templates during static
 * initialization. Each builder calls MakeFrame for the canvas, backdrop and box, puts a handler
 * component on the root, and fills the box with labels and buttons. The buttons reach the handler
 * by method name, while labels whose text comes from the server are handed to the handler as
 * references for it to fill in later.
 */
#include "ads/DialogueTemplates.h"

#include <string>

#include "ads/InformationDialogueHandler.h"
#include "ads/PrivacyPolicyHandler.h"
#include "ads/UpdateDialogueHandler.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zunk::dialogues {
namespace {

// Above the scene's interface and the icon ads.
constexpr int kDialogueSortingOrder = 100;

engine::GameObject* MakeRect(const std::string& name, engine::GameObject& parent, engine::Vector2 position,
                             engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return go;
}

// Makes a centred text that ignores the pointer. This matters on buttons, where the caption covers
// the full 260 by 80 area and would otherwise take the press meant for the button under it.
engine::Text* MakeLabel(const std::string& name, engine::GameObject& parent, engine::Vector2 position,
                        engine::Vector2 size, int fontSize) {
    auto* label = MakeRect(name, parent, position, size)->AddComponent<engine::Text>();
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

void MakeButton(const std::string& name, engine::GameObject& parent, engine::Vector2 position,
                const std::string& caption, engine::Component* target, const char* method) {
    engine::GameObject* go = MakeRect(name, parent, position, {260.0f, 80.0f});
    go->AddComponent<engine::Image>()->color = engine::Color{0.2f, 0.55f, 0.9f, 1.0f};
    // The method is passed as text, so the compiler does not notice when a handler's method is
    // renamed. The string has to be changed together with the method and its ENGINE_METHOD entry.
    go->AddComponent<engine::Button>()->onClick.AddPersistentListener(target, method);
    engine::Text* label = MakeLabel(name + "Label", *go, {0.0f, 0.0f}, {260.0f, 80.0f}, 30);
    label->text = caption;
    label->color = engine::Color::white();
}

// The dialogue's root (a canvas of its own), its backdrop and the box the content goes in.
engine::GameObject* MakeFrame(const char* name, engine::GameObject*& box) {
    // The frame has no parent object, and its canvas has sorting order 100 against 50 for the
    // icon-ad overlay.
    engine::GameObject* root = engine::GameObject::Create(name);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = kDialogueSortingOrder;

    engine::GameObject* backdrop = engine::GameObject::Create("Backdrop", &root->transform());
    backdrop->AddComponent<engine::RectTransform>()->StretchToParent();
    backdrop->AddComponent<engine::Image>()->color = engine::Color{0.0f, 0.0f, 0.0f, 0.6f};

    // The box goes back through the reference parameter because the return value is the root.
    // Builders need both: the root for the handler, the box for the visible content.
    box = MakeRect("Box", *root, {0.0f, 0.0f}, {820.0f, 480.0f});
    box->AddComponent<engine::Image>()->color = engine::Color{0.95f, 0.95f, 0.97f, 1.0f};
    return root;
}

engine::GameObject* BuildUpdateDialogue() {
    engine::GameObject* box = nullptr;
    engine::GameObject* root = MakeFrame(kUpdateDialogue, box);
    auto* handler = root->AddComponent<UpdateDialogueHandler>();
    MakeLabel("UpdateDialogueHeading", *box, {0.0f, 180.0f}, {760.0f, 70.0f}, 40)->text = "Update Available";
    // The handler gets the message label, while the heading above is fixed text that it never
    // needs to reach.
    handler->UpdateText = MakeLabel("UpdateDialogueText", *box, {0.0f, 30.0f}, {760.0f, 200.0f}, 30);
    // The two button centres are 300 apart and each button is 260 wide, which leaves a gap of 40
    // between them.
    MakeButton("UpdateNowButton", *box, {-150.0f, -170.0f}, "Update", handler, "UpdateButtonPress");
    MakeButton("UpdateNotNowButton", *box, {150.0f, -170.0f}, "Not Now", handler, "NotNowButtonPressed");
    return root;
}

engine::GameObject* BuildInformationDialogue() {
    engine::GameObject* box = nullptr;
    engine::GameObject* root = MakeFrame(kInformationDialogue, box);
    // The handler sits on the root, not on the box, because DoneInformation destroys the handler's
    // own object and the canvas and backdrop must go with it.
    auto* handler = root->AddComponent<InformationDialogueHandler>();
    // Both labels stay empty here; InformationDialogueHandler::Start copies the server's heading
    // and text into them.
    handler->Heading = MakeLabel("InformationDialogueHeading", *box, {0.0f, 180.0f}, {760.0f, 70.0f}, 40);
    handler->Text = MakeLabel("InformationDialogueText", *box, {0.0f, 30.0f}, {760.0f, 200.0f}, 30);
    MakeButton("InformationDoneButton", *box, {0.0f, -170.0f}, "OK", handler, "DoneInformation");
    return root;
}

engine::GameObject* BuildPrivacyDialogue() {
    engine::GameObject* box = nullptr;
    engine::GameObject* root = MakeFrame(kPrivacyDialogue, box);
    auto* handler = root->AddComponent<PrivacyPolicyHandler>();
    MakeLabel("PrivacyDialogueHeading", *box, {0.0f, 180.0f}, {760.0f, 70.0f}, 40)->text = "Privacy Policy";
    // Only the message is handed over, for PrivacyPolicyHandler::Start to fill; the heading is
    // fixed text.
    handler->Text = MakeLabel("PrivacyDialogueText", *box, {0.0f, 30.0f}, {760.0f, 200.0f}, 30);
    MakeButton("PrivacyPolicyButton", *box, {-150.0f, -170.0f}, "Read Policy", handler, "PrivacyButtonPress");
    MakeButton("PrivacyAcceptButton", *box, {150.0f, -170.0f}, "Accept", handler, "Done");
    return root;
}

// The initializer exists for its side effect, and the flag itself is never read. It runs during
// static initialization, so the registry behind Prefab::Register must be usable before main and
// must not depend on the initialization order of other source files.
[[maybe_unused]] const bool kRegistered = [] {
    engine::Prefab::Register(UpdateDialogueTemplate());
    engine::Prefab::Register(InformationDialogueTemplate());
    engine::Prefab::Register(PrivacyDialogueTemplate());
    return true;
}();

}  // namespace

// The template carries the same name that its builder gives to the root object, since both use the
// one constant.
engine::Prefab UpdateDialogueTemplate() {
    return engine::Prefab(kUpdateDialogue, &BuildUpdateDialogue);
}
engine::Prefab InformationDialogueTemplate() {
    return engine::Prefab(kInformationDialogue, &BuildInformationDialogue);
}
engine::Prefab PrivacyDialogueTemplate() {
    return engine::Prefab(kPrivacyDialogue, &BuildPrivacyDialogue);
}

}  // namespace zunk::dialogues
