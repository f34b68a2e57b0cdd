#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "menus/ContentType.h"
#include "platform/core/GameObject.h"

namespace zunk {

// Colours its element (a button, else an image; and a text) with the theme in the preference
// store. Checked every frame, it reads the store and colours the element again only when the
// store, Type or Inverted changed since, so a still menu costs a comparison per element.
class UI_ColorApply : public engine::Component {
    ENGINE_COMPONENT(UI_ColorApply, engine::Component)
public:
    ContentType Type = ContentType::Main;
    bool Inverted = false;
    // The last values read from the store.
    engine::Color MainColor{0, 0, 0, 0};
    engine::Color SecondaryColor{0, 0, 0, 0};
    engine::Color TextColor{0, 0, 0, 0};
    engine::Color SecondaryTextColor{0, 0, 0, 0};

    // Coloured as it appears, not a frame later.
    void OnEnable() override;
    void Update() override;

    static engine::Color GetColorWithPrefix(const std::string& str);
    void SetButtonColor();
    void SetImageColor();
    void SetTextColor();
    static engine::Color Inverse(engine::Color C);

private:
    std::uint64_t seenRevision_ = std::numeric_limits<std::uint64_t>::max();
    ContentType appliedType_ = ContentType::Main;
    bool appliedInverted_ = false;
};

}  // namespace zunk
