#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/web/Picture.h"

namespace zunk {

// Cycles through the settings' icon ads (AdInitializer::Icons) on the icon-ad overlay: it
// downloads one picture per step, shows it, waits DelayPerAd seconds of game time and moves on.
// A tap opens the store link of the icon on screen.
class IconAdHandler : public engine::Component {
    ENGINE_COMPONENT(IconAdHandler, engine::Component)
public:
    // The name the overlay template is registered under (engine::Prefab::Find).
    static constexpr const char* kOverlayTemplateName = "IconAdOverlay";
    // The overlay: a canvas with the icon image, whose button calls IconAdDidPressed.
    static engine::Prefab OverlayTemplate();

    engine::Ref<engine::Image> icon;
    int currentindex = 0;              // the icon being downloaded
    float DelayPerAd = 5.0f;           // AdInitializer::DelayPerIconAd at start, if that is positive
    int currentshowingiconindex = -1;  // the icon on screen; -1 while none is

    void Start() override;

    // One rotation step; each step starts the next one.
    engine::Coroutine ChangeIcon();
    // Opens the store link of the icon on screen; nothing while none is shown.
    void IconAdDidPressed();

    // The picture on screen (empty while none is). The image names it by its link in `sprite`
    // and takes its native size; the interface draws it from engine::UiSprites under that link.
    const engine::Texture& shownTexture() const { return shownTexture_; }

private:
    engine::Texture shownTexture_;
};

}  // namespace zunk
