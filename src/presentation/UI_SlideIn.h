#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace zunk {

ENGINE_ENUM(SlideType, int, FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3)

// Slides its panel in from beyond a screen edge each time the panel is shown, easing a fixed
// fraction of the way every frame (so it does not depend on the time scale: a panel that
// pauses the game still slides).
class UI_SlideIn : public engine::Component {
    ENGINE_COMPONENT(UI_SlideIn, engine::Component)
public:
    SlideType slideType = SlideType::FromBottom;
    engine::Ref<engine::RectTransform> rectObject;
    engine::Vector2 anchoredPosition{0.0f, 0.0f};  // canvas units: where the panel rests
    engine::Vector2 startingPosition{0.0f, 0.0f};  // canvas units: where it is now
    float smooth = 0.25f;                          // smooth-step fraction a frame
    engine::Vector2 tempPosition{0.0f, 0.0f};

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void OpenWindow();
    void CloseWindow();

private:
    bool Horizontal() const { return slideType == SlideType::FromLeft || slideType == SlideType::FromRight; }
};

}  // namespace zunk
