/*
 * Keeps a dropdown's index, caption and open state in step with its options. Changes to the value
 * pass through Set, which clamps, stores, refreshes the caption and then notifies if asked;
 * changes to the options store the list first and fit the index to it without notifying. Press
 * toggles the list, and ChooseOption closes it and sets the value.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace engine {

// The options come before the value so that setting fields in table order keeps the value.
ENGINE_REFLECT(Dropdown) {
    ENGINE_FIELD(options);
    ENGINE_FIELD(value);
    ENGINE_FIELD(captionText);
    ENGINE_FIELD(captionImage);
    ENGINE_METHOD(SetValueWithoutNotify);
    ENGINE_METHOD(AddOption);
    ENGINE_METHOD(ClearOptions);
    ENGINE_METHOD(RefreshShownValue);
    ENGINE_METHOD(Press);
    ENGINE_METHOD(Show);
    ENGINE_METHOD(Hide);
    ENGINE_METHOD(ChooseOption);
}

int Dropdown::ClampIndex(int index) const {
    // With no options, last is -1; raising the upper bound to 0 keeps the range valid for
    // std::clamp and gives index 0. With three options, index 7 becomes 2.
    int last = static_cast<int>(options->size()) - 1;
    return std::clamp(index, 0, std::max(0, last));
}

void Dropdown::Set(int index, bool notify) {
    int v = ClampIndex(index);
    if (v == value) {
        // The caption is refreshed even when the index stays the same, but listeners are not told.
        RefreshShownValue();
        return;
    }
    value.Store(v);
    RefreshShownValue();
    // Listeners run last, so they find the new value stored and the caption up to date.
    if (notify) onValueChanged.Invoke(v);
}

void Dropdown::SetOptions(std::vector<OptionData> list) {
    options.Store(std::move(list));
    // ClampIndex reads the options, so the new list must already be stored here.
    value.Store(ClampIndex(value));
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    // Works on a copy and hands it over whole, so the index and caption are settled once for the
    // batch.
    std::vector<OptionData> list = options;
    for (const auto& t : texts) list.push_back(OptionData{t, {}});
    SetOptions(std::move(list));
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    std::vector<OptionData> list = options;
    list.insert(list.end(), more.begin(), more.end());
    SetOptions(std::move(list));
}

void Dropdown::AddOption(const std::string& text) {
    AddOptions(std::vector<std::string>{text});
}

void Dropdown::ClearOptions() {
    options.Store({});
    value.Store(0);
    RefreshShownValue();
}

const OptionData* Dropdown::selectedOption() const {
    if (options->empty()) return nullptr;
    return &options.get()[static_cast<std::size_t>(ClampIndex(value))];
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown = selectedOption();
    if (Text* caption = captionText.get()) caption->text = shown ? shown->text : std::string();
    if (Image* image = captionImage.get()) {
        image->sprite = shown ? shown->image : std::string();
        // Without an image name the caption image is disabled.
        image->SetEnabled(!image->sprite.empty());
    }
}

bool Dropdown::Press() {
    if (!CheckInteractable("be pressed")) return false;
    if (expanded_) {
        Hide();
    } else {
        Show();
    }
    return true;
}

void Dropdown::Show() {
    if (!CheckInteractable("open its list")) return;
    expanded_ = true;
}

void Dropdown::Hide() {
    expanded_ = false;
}

bool Dropdown::ChooseOption(int index) {
    if (!CheckInteractable("choose an option")) return false;
    if (index < 0 || index >= static_cast<int>(options->size())) {
        Log::Error("Dropdown " + name() + " has no option " + std::to_string(index) + " (it has " +
                   std::to_string(options->size()) + ")");
        return false;
    }
    // The list closes before listeners run, so they see expanded() as false. Picking the current
    // option closes it without notifying.
    Hide();
    SetValue(index);
    return true;
}

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    expanded_ = false;
    Selectable::OnDisable();
}

}  // namespace engine
