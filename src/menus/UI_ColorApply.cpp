/*
 * Copies the theme colours from the preference store onto the button, image and text of its own
 * object. Update compares the store's revision, Type and Inverted with what was last applied,
 * rereads the four colours only if the revision moved, then calls the setters for the components
 * it finds. The colour fields act as a cache between the store and those setters.
 */
#include "menus/UI_ColorApply.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zunk {

ENGINE_REFLECT(UI_ColorApply) {
    ENGINE_FIELD(Type);
    ENGINE_FIELD(Inverted);
    ENGINE_FIELD(MainColor);
    ENGINE_FIELD(SecondaryColor);
    ENGINE_FIELD(TextColor);
    ENGINE_FIELD(SecondaryTextColor);
    ENGINE_METHOD(SetButtonColor);
    ENGINE_METHOD(SetImageColor);
    ENGINE_METHOD(SetTextColor);
}

void UI_ColorApply::OnEnable() {
    Update();
    // A selector enabled after this element in the same frame publishes later; the first frame
    // reads again.
    seenRevision_ = std::numeric_limits<std::uint64_t>::max();
}

void UI_ColorApply::Update() {
    const std::uint64_t revision = engine::PlayerPrefs::Revision();
    // A change of Type or Inverted alone gets past this test but skips the reread below, so the
    // cached colours are applied in their new role.
    if (revision == seenRevision_ && Type == appliedType_ && Inverted == appliedInverted_) return;
    if (revision != seenRevision_) {
        MainColor = GetColorWithPrefix("MainColor");
        SecondaryColor = GetColorWithPrefix("SecondaryColor");
        TextColor = GetColorWithPrefix("TextColor");
        SecondaryTextColor = GetColorWithPrefix("SecondaryTextColor");
        seenRevision_ = revision;
    }
    appliedType_ = Type;
    appliedInverted_ = Inverted;
    // A button takes precedence: on an object with both, the image's own colour is not written
    // here. Text is handled apart from that choice, so it is coloured beside either.
    if (GetComponent<engine::Button>())
        SetButtonColor();
    else if (GetComponent<engine::Image>())
        SetImageColor();
    if (GetComponent<engine::Text>()) SetTextColor();
}

engine::Color UI_ColorApply::GetColorWithPrefix(const std::string& str) {
    // The key is the prefix plus a channel letter, as UI_ColorSelector writes it: "MainColor"
    // reads MainColorR, MainColorG, MainColorB and MainColorA.
    return {engine::PlayerPrefs::GetFloat(str + "R"), engine::PlayerPrefs::GetFloat(str + "G"),
            engine::PlayerPrefs::GetFloat(str + "B"), engine::PlayerPrefs::GetFloat(str + "A")};
}

void UI_ColorApply::SetButtonColor() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    // Pressing shows the other colour of the pair, so a Main button turns to SecondaryColor and
    // back. Inverted plays no part for buttons.
    const bool main = Type == ContentType::Main;
    const engine::Color face = main ? MainColor : SecondaryColor;
    button->colors.normalColor = face;
    button->colors.highlightedColor = face;
    button->colors.pressedColor = main ? SecondaryColor : MainColor;
}

void UI_ColorApply::SetImageColor() {
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    const engine::Color color = Type == ContentType::Main ? MainColor : SecondaryColor;
    image->color = Inverted ? Inverse(color) : color;
}

void UI_ColorApply::SetTextColor() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    const engine::Color color = Type == ContentType::Main ? TextColor : SecondaryTextColor;
    text->color = Inverted ? Inverse(color) : color;
}

engine::Color UI_ColorApply::Inverse(engine::Color C) {
    // Alpha is kept so that inverting does not change opacity: (0.2, 0.45, 0.8, 1) becomes (0.8,
    // 0.55, 0.2, 1).
    return {1.0f - C.r, 1.0f - C.g, 1.0f - C.b, C.a};
}

}  // namespace zunk
