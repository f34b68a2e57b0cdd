/*
 * Keeps two positions: startingPosition is where the panel is and anchoredPosition where it is
 * heading. OpenWindow throws the first beyond an edge, and Update eases it toward the second along
 * the slide's axis.
 */
#include "presentation/UI_SlideIn.h"

#include <algorithm>

#include "platform/services/Screen.h"

namespace zunk {
namespace {

// The default 0.25 becomes 0.0625 * 2.5 = 0.15625, so a panel 1000 units away moves about 156 in
// the first frame and less in each later one.
float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

}  // namespace

// The resting place has to be read here, before OpenWindow moves the panel away from it.
void UI_SlideIn::Awake() {
    rectObject = GetComponent<engine::RectTransform>();
    if (engine::RectTransform* rect = rectObject.get())
        startingPosition = anchoredPosition = rect->anchoredPosition;
}

void UI_SlideIn::OnEnable() {
    OpenWindow();
}

void UI_SlideIn::OpenWindow() {
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    switch (slideType) {
        case SlideType::FromBottom:
            // On a screen 1080 high, a panel resting at y 100 starts from -1180; FromTop would
            // start it at 1180.
            startingPosition.y = -height - startingPosition.y;
            break;
        case SlideType::FromTop:
            startingPosition.y = height + startingPosition.y;
            break;
        case SlideType::FromLeft:
            startingPosition.x = -width - startingPosition.x;
            break;
        case SlideType::FromRight:
            startingPosition.x = width + startingPosition.x;
            break;
    }
    if (engine::RectTransform* rect = rectObject.get()) rect->anchoredPosition = startingPosition;
}

void UI_SlideIn::Update() {
    if (Horizontal())
        startingPosition.x = SmoothStep(startingPosition.x, anchoredPosition.x, smooth);
    else
        startingPosition.y = SmoothStep(startingPosition.y, anchoredPosition.y, smooth);
    if (engine::RectTransform* rect = rectObject.get()) rect->anchoredPosition = startingPosition;
}

void UI_SlideIn::CloseWindow() {
    anchoredPosition.y = static_cast<float>(engine::Screen::height()) * 1.25f;
}

ENGINE_REFLECT(UI_SlideIn) {
    ENGINE_FIELD(slideType);
    ENGINE_FIELD(rectObject);
    ENGINE_FIELD(anchoredPosition);
    ENGINE_FIELD(startingPosition);
    ENGINE_FIELD(smooth);
    ENGINE_FIELD(tempPosition);
    ENGINE_METHOD(OpenWindow);
    ENGINE_METHOD(CloseWindow);
}

}  // namespace zunk
