#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/Property.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

// One entry of a dropdown: its text and, optionally, the name of an image shown with it.
struct OptionData {
    std::string text;
    std::string image;

    friend bool operator==(const OptionData&, const OptionData&) = default;
};

// Text form: the text, or "text|image" when it has an image.
template <>
struct FieldCodec<OptionData> {
    static std::string ToText(const OptionData& v) {
        return v.image.empty() ? v.text : v.text + "|" + v.image;
    }
    static bool FromText(std::string_view text, OptionData& out) {
        auto bar = text.rfind('|');
        out.text = std::string(text.substr(0, bar));
        out.image = bar == std::string_view::npos ? std::string() : std::string(text.substr(bar + 1));
        return true;
    }
};

// A choice among options. The value is an index kept inside the options however it is written;
// the caption shows the chosen option. Set the options before the value when setting by name.
class Dropdown : public Selectable {
    ENGINE_COMPONENT(Dropdown, Selectable)
public:
    // Replacing the options keeps the value inside them (without notifying) and refreshes the caption.
    Property<Dropdown, std::vector<OptionData>> options{this, &Dropdown::SetOptions};
    // Writing it notifies onValueChanged when the value changes (see SetValueWithoutNotify).
    Property<Dropdown, int> value{this, &Dropdown::SetValue, 0};
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Event<int> onValueChanged;

    void SetOptions(std::vector<OptionData> list);
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& list);
    void AddOption(const std::string& text);
    void ClearOptions();
    // Shows the chosen option's text (and image) in the caption.
    void RefreshShownValue();
    // The chosen option; null when there are no options.
    const OptionData* selectedOption() const;

    // Opens or closes the option list; false when not interactable.
    bool Press() override;
    void Show();
    void Hide();
    bool expanded() const { return expanded_; }
    // Picks an option from the open list (notifying) and closes it; false for a bad index.
    bool ChooseOption(int index);

    void Start() override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    int ClampIndex(int index) const;

    bool expanded_ = false;
};

}  // namespace engine
