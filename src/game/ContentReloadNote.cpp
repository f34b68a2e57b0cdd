#include "game/ContentReloadNote.h"

#include "game/scenes/UiBuilder.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zunk {

namespace {

// Under the F3 overlay (32000), above every scene's canvases.
constexpr int kSortingOrder = 31999;
// In the gap of the driving screen between the damage panel and the pause button, under the
// timer: four lines of text.
constexpr float kBandWidth = 720.0f;  // canvas units
constexpr float kBandHeight = 112.0f;
constexpr float kBandTop = 72.0f;  // below the canvas's top edge
constexpr int kFontSize = 20;

}  // namespace

void ContentReloadNote::Show(const std::string& text, bool refused) {
    if (!root_ || !band_ || !label_) {
        engine::GameObject* canvas = ui::MakeCanvas(kNoteName, kSortingOrder);
        engine::DontDestroyOnLoad(canvas);
        engine::GameObject* band =
            ui::MakeRect("ContentReloadNoteBand", *canvas, {0, 0}, {kBandWidth, kBandHeight});
        auto* rect = band->GetComponent<engine::RectTransform>();
        rect->anchorMin = {0.5f, 1.0f};
        rect->anchorMax = {0.5f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        rect->anchoredPosition = {0.0f, -kBandTop};
        band->AddComponent<engine::Image>()->raycastTarget = false;
        engine::GameObject* label =
            ui::MakeLabel(kTextName, *band, "", {0, 0}, {kBandWidth - 32.0f, kBandHeight - 12.0f}, kFontSize);
        auto* labelText = label->GetComponent<engine::Text>();
        labelText->alignment = engine::TextAnchor::MiddleLeft;
        labelText->raycastTarget = false;
        root_ = canvas;
        band_ = band;
        label_ = label;
    }
    // Nearly opaque, so the text reads the same over a bright sky and a dark menu.
    band_->GetComponent<engine::Image>()->color =
        refused ? engine::Color{0.45f, 0.05f, 0.05f, 0.95f} : engine::Color{0.05f, 0.3f, 0.1f, 0.95f};
    label_->GetComponent<engine::Text>()->text = text;
    root_->SetActive(true);
    hideAt_ = engine::Time::unscaledTimeAsDouble() + kShownSeconds;
}

void ContentReloadNote::Tick() {
    engine::GameObject* root = root_.get();
    if (root && root->activeSelf() && engine::Time::unscaledTimeAsDouble() >= hideAt_) root->SetActive(false);
}

bool ContentReloadNote::shown() const {
    engine::GameObject* root = root_.get();
    return root && root->activeSelf();
}

}  // namespace zunk
