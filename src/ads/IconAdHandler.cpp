/*
 * Shows the settings' icon ads one after another on an overlay built in code. Start takes the
 * rotation period, hides the image and starts ChangeIcon, which downloads one picture, shows it,
 * waits, advances the index and starts itself again. Two indexes keep the download apart from the
 * display: currentindex moves with the rotation, while currentshowingiconindex changes only when a
 * picture is really shown, so a tap opens the link of the visible icon. The list belongs to
 * AdInitializer and may change during either wait.
 */
#include "ads/IconAdHandler.h"

#include <cmath>

#include "ads/AdInitializer.h"
#include "ads/IconAdPosition.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/uidraw/UiSprites.h"
#include "platform/web/WebRequest.h"

namespace zunk {
namespace {

// Icons sit above the scene's own interface but below full-screen ads.
constexpr int kOverlaySortingOrder = 50;

engine::GameObject* BuildOverlay() {
    engine::GameObject* root = engine::GameObject::Create(IconAdHandler::kOverlayTemplateName);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = kOverlaySortingOrder;

    engine::GameObject* iconObject = engine::GameObject::Create("IconAd", &root->transform());
    auto* rect = iconObject->AddComponent<engine::RectTransform>();
    // Top right, clear of the balance bar; a scene can move it with an "IconAdPosition" marker.
    rect->anchorMin = rect->anchorMax = engine::Vector2(1.0f, 1.0f);
    // Anchor and pivot are both the top right corner, so that corner stays 24 units from the right
    // edge and 110 from the top. When ChangeIcon sets a picture's own size, the icon grows to the
    // left and downwards.
    rect->pivot = engine::Vector2(1.0f, 1.0f);
    rect->anchoredPosition = engine::Vector2(-24.0f, -110.0f);
    rect->sizeDelta = engine::Vector2(128.0f, 128.0f);
    auto* image = iconObject->AddComponent<engine::Image>();
    auto* handler = iconObject->AddComponent<IconAdHandler>();
    handler->icon = image;
    // Placed on the icon object and not on the root, because IconAdPosition moves the object it
    // sits on.
    iconObject->AddComponent<IconAdPosition>();
    iconObject->AddComponent<engine::Button>()->onClick.AddPersistentListener(handler, "IconAdDidPressed");
    return root;
}

// Registers the overlay during static initialization; the flag only gives the lambda a reason to
// run.
[[maybe_unused]] const bool kOverlayRegistered = [] {
    engine::Prefab::Register(IconAdHandler::OverlayTemplate());
    return true;
}();

}  // namespace

engine::Prefab IconAdHandler::OverlayTemplate() {
    return engine::Prefab(kOverlayTemplateName, &BuildOverlay);
}

void IconAdHandler::Start() {
    // A settings document without a rotation period leaves it at 0; taking that would download
    // a picture every frame, so the overlay keeps its own period instead.
    if (std::isfinite(AdInitializer::DelayPerIconAd) && AdInitializer::DelayPerIconAd > 0.0f) {
        DelayPerAd = AdInitializer::DelayPerIconAd;
    } else {
        engine::Log::Warning("Icon ad period " + engine::FormatFloat(AdInitializer::DelayPerIconAd) +
                             " s is not positive; rotating every " + engine::FormatFloat(DelayPerAd) + " s");
    }
    engine::Log::Info("Icon Ad Handler Start");
    // Fully transparent until the first picture arrives, so no blank square is seen. ChangeIcon
    // sets the colour to opaque white when it has something to show.
    if (icon) icon->color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    StartCoroutine("ChangeIcon");
}

engine::Coroutine IconAdHandler::ChangeIcon() {
    const std::vector<IconAd>& icons = AdInitializer::Icons;
    // Returning here also ends the rotation, because the next step is started only from the last
    // line of this coroutine.
    if (icons.empty()) co_return;
    // A settings load between two steps may have shortened the list.
    if (currentindex < 0 || currentindex >= static_cast<int>(icons.size())) currentindex = 0;
    // Copied, not referenced: the list may be replaced while the download is awaited, and the link
    // is still needed afterwards.
    const std::string url = icons[static_cast<std::size_t>(currentindex)].IconURL;

    auto request = engine::WebRequest::Get(url);
    co_await request;
    // Both failure branches leave the picture and currentshowingiconindex alone, so the previous
    // icon stays up and keeps its own link. The rotation then goes on to the next entry.
    if (!request->error().empty()) {
        engine::Log::Warning(request->error());
    } else if (engine::PictureResult picture = request->DecodeTexture(); !picture.ok()) {
        // Not a picture we can show: the same as a failed download.
        engine::Log::Warning("Icon picture from " + engine::QuoteForLog(url) +
                             " cannot be shown: " + engine::QuoteForLog(picture.error));
    } else {
        currentshowingiconindex = currentindex;
        engine::Log::Info("Done Icon From URL " + engine::QuoteForLog(url));
        shownTexture_ = std::move(picture.texture);
        // The interface draws the image's sprite by this name.
        engine::UiSprites::Provide(url, shownTexture_);
        if (engine::Image* image = icon.get()) {
            image->sprite = url;
            image->color = engine::Color::white();
            image->type = engine::ImageType::Simple;
            // Replaces the template's 128 by 128 with the picture's size in pixels.
            if (auto* rect = image->rectTransform())
                rect->sizeDelta = engine::Vector2(static_cast<float>(shownTexture_.width),
                                                  static_cast<float>(shownTexture_.height));
        }
    }
    // Lets go of the request before the wait, so this coroutine does not hold the response for the
    // whole period.
    request.reset();

    // Reached after a failed download too, which keeps a dead link from causing an unbroken run of
    // requests.
    co_await engine::WaitForSeconds{DelayPerAd};

    // The size is read afresh after the wait. With three icons, index 2 becomes 3 and wraps to 0;
    // if the list has become empty, the index is 0 and the next step returns at once.
    ++currentindex;
    if (currentindex >= static_cast<int>(AdInitializer::Icons.size())) currentindex = 0;
    StartCoroutine("ChangeIcon");
}

void IconAdHandler::IconAdDidPressed() {
    const std::vector<IconAd>& icons = AdInitializer::Icons;
    // Covers -1, when nothing has been shown yet, and an index left past the end by a shorter
    // list: with 2 shown and two entries left, the tap does nothing.
    if (currentshowingiconindex < 0 || currentshowingiconindex >= static_cast<int>(icons.size())) return;
    const std::string& link = icons[static_cast<std::size_t>(currentshowingiconindex)].PlayStoreURL;
    engine::Log::Info(" Opening URL  " + engine::QuoteForLog(link));
    engine::Application::OpenURL(link);
}

ENGINE_REFLECT(IconAdHandler) {
    ENGINE_FIELD(icon);
    ENGINE_FIELD(currentindex);
    ENGINE_FIELD(DelayPerAd);
    ENGINE_FIELD(currentshowingiconindex);
    ENGINE_METHOD(ChangeIcon);
    ENGINE_METHOD(IconAdDidPressed);
}

}  // namespace zunk
