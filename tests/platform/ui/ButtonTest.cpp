/*
 * Tests when a Button fires its click event, what it logs when it refuses, and how its state tints
 * the target graphic. Press can be called directly or by name through CallMethod, and both routes
 * must give the same answer and reach the same listeners. The usable state comes from the button
 * itself, its object and parents, and the CanvasGroups around it. The fixture supplies the runtime
 * and the log that the tests read.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace engine;
using uitest::Recorder;

namespace {

class ButtonTest : public uitest::UiTest {};

TEST_F(ButtonTest, AButtonThatCannotBeUsedNeverFires) {
    struct Case {
        const char* label;
        // Makes an otherwise usable button unusable in one way, so the reason logged can come only
        // from that change.
        std::function<void(GameObject& menu, GameObject& go, Button& b)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"not interactable", [](GameObject&, GameObject&, Button& b) { b.interactable = false; },
         "it is not interactable"},
        {"component disabled", [](GameObject&, GameObject&, Button& b) { b.SetEnabled(false); },
         "it is disabled"},
        {"object inactive", [](GameObject&, GameObject& go, Button&) { go.SetActive(false); },
         "its object is inactive"},
        {"parent inactive", [](GameObject& menu, GameObject&, Button&) { menu.SetActive(false); },
         "its object is inactive"},
        {"inside a non-interactable group",
         [](GameObject& menu, GameObject&, Button&) {
             menu.AddComponent<CanvasGroup>()->interactable = false;
         },
         "the CanvasGroup on Menu is not interactable"},
        {"disabled by name",
         [](GameObject&, GameObject&, Button& b) {
             // Setting the field by its name must have the same effect as setting the member in
             // code.
             Button::StaticType().FindField("interactable")->set(&b, "false");
         },
         "it is not interactable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* menu = GameObject::Create("Menu");
        auto* go = GameObject::Create("Play", &menu->transform());
        auto* button = go->AddComponent<Button>();
        auto* recorder = go->AddComponent<Recorder>();
        int runtimeCalls = 0;
        button->onClick.AddListener([&] { ++runtimeCalls; });
        button->onClick.AddPersistentListener(recorder, "Ping");
        c.spoil(*menu, *go, *button);
        // Whatever the setup logged is dropped, so the count below covers the press attempts
        // alone.
        log.Clear();

        EXPECT_FALSE(button->IsInteractable());
        EXPECT_FALSE(button->Press());
        MethodResult byName = CallMethod(*button, "Press");
        // The call itself succeeds, as the method was found and run. The refusal shows in the
        // returned text.
        EXPECT_TRUE(byName.ok);
        EXPECT_EQ(byName.value, "false");
        EXPECT_EQ(runtimeCalls, 0);
        EXPECT_TRUE(recorder->calls.empty());
        // One line for each of the two presses. Asking IsInteractable beforehand does not add a
        // third.
        EXPECT_EQ(log.Count(std::string("Button Play cannot be pressed: ") + c.reason), 2);
        DestroyImmediate(menu);
    }
}

TEST_F(ButtonTest, AUsableButtonFiresOnceEachPress) {
    auto* go = GameObject::Create("Play");
    auto* button = go->AddComponent<Button>();
    auto* recorder = go->AddComponent<Recorder>();
    button->onClick.AddPersistentListener(recorder, "Take", "play");
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(CallMethod(*button, "Press").value, "true");
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Take(play)", "Take(play)"}));
    EXPECT_EQ(log.Lines().size(), 0u);

    // Re-enabled after being switched off, it works again.
    go->SetActive(false);
    EXPECT_FALSE(button->Press());
    go->SetActive(true);
    EXPECT_TRUE(button->Press());
    // The press refused while the object was inactive adds no call, so two earlier calls and this
    // one make three.
    EXPECT_EQ(recorder->calls.size(), 3u);
}

TEST_F(ButtonTest, TheTargetGraphicIsTintedForTheState) {
    auto* go = GameObject::Create("Play");
    auto* image = go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    // The image is already on the object when the button is added, which lets the button pick it
    // up without being told.
    ASSERT_EQ(button->targetGraphic.get(), image) << "defaults to the graphic on the same object";
    button->colors.disabledColor = Color{0.5f, 0.5f, 0.5f, 0.5f};
    button->colors.pressedColor = Color{0.25f, 0.25f, 0.25f, 1.0f};
    button->colors.colorMultiplier = 2.0f;
    rt.Step();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    // The normal colour is white, and the multiplier scales alpha along with the other channels,
    // so a value of 2 everywhere is not clamped to 1.
    EXPECT_EQ(image->tint, (Color{2.0f, 2.0f, 2.0f, 2.0f}));

    button->interactable = false;
    rt.Step();  // LateUpdate applies the state
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(image->tint, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(image->color, Color::white()) << "the graphic's own colour is left alone";

    button->interactable = true;
    // Pointer events change the state at once, with no step in between. Pressing while the pointer
    // is inside takes Pressed over Highlighted.
    button->OnPointerEnter();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    button->OnPointerDown({0, 0});
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    // 0.25 * 2 = 0.5 for the colour channels and 1 * 2 = 2 for alpha.
    EXPECT_EQ(image->tint, (Color{0.5f, 0.5f, 0.5f, 2.0f}));
    button->SetEnabled(false);
    EXPECT_EQ(image->tint, Color::white()) << "a disabled widget clears its tint";
}

TEST_F(ButtonTest, ColorBlockTextForm) {
    auto* button = GameObject::Create("Play")->AddComponent<Button>();
    const FieldInfo* field = Button::StaticType().FindField("colors");
    ASSERT_NE(field, nullptr);
    const char* text =
        "[RGBA(1, 1, 1, 1), RGBA(0.9, 0.9, 0.9, 1), RGBA(0.5, 0.5, 0.5, 1), RGBA(0.2, 0.2, 0.2, 0.5), 1.5]";
    ASSERT_TRUE(field->set(button, text));
    // The text must survive the round trip unchanged, down to the spacing. The disabled colour is
    // the fourth entry and the multiplier comes last.
    EXPECT_EQ(field->get(button), text);
    EXPECT_EQ(button->colors.disabledColor, (Color{0.2f, 0.2f, 0.2f, 0.5f}));
    EXPECT_FLOAT_EQ(button->colors.colorMultiplier, 1.5f);
    EXPECT_FALSE(field->set(button, "[RGBA(1, 1, 1, 1), 2]"));
    // The first three colours and the multiplier are readable here, so a setter that stored values
    // as it read them would leave a half-changed block. The whole text must be read before
    // anything is stored.
    EXPECT_FALSE(field->set(button, "[RGBA(1, 1, 1, 1), RGBA(1, 1, 1, 1), RGBA(1, 1, 1, 1), red, 1]"));
    EXPECT_FLOAT_EQ(button->colors.colorMultiplier, 1.5f) << "a refused text leaves the colours";
}

}  // namespace
