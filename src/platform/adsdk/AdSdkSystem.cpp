/*
 * Drives the simulated SDKs on a clock of its own, the running sum of unscaled frame times.
 * BeginFrame moves the clock, then ends overlays, fires due timers, runs the hooks and syncs the
 * banners, in that order. Overlays and timers belong to an owner, for which Clear can wipe them
 * without notifications, while banner slots are registered for as long as they live. Callbacks may
 * add or remove entries, so the walks over overlays, timers and banners use copied keys or
 * pointers.
 */
#include "platform/adsdk/AdSdkSystem.h"

#include <algorithm>
#include <exception>

#include "platform/adsdk/AdBanner.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::adsdk {
namespace {

// Frame times are floats; a due time this close to now counts as reached, so a 1 s delay at
// 60 frames a second ends on frame 60, not 61.
constexpr double kDueTolerance = 1e-4;

// Keeps an exception in one handler from ending the frame, so the handlers after it still run.
void RunGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Ad SDK: a notification handler failed: ") + e.what());
    } catch (...) {
        Log::Error("Ad SDK: a notification handler failed");
    }
}

RectTransform* AddRect(GameObject& go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                       Vector2 size) {
    auto* rect = go.AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

}  // namespace

AdSdkSystem& AdSdkSystem::Get() {
    // Never destroyed: handles held in class-wide fields may still call in during process exit.
    static AdSdkSystem* system = [] {
        auto* s = new AdSdkSystem();
        Runtime::AddGlobalSystem(s);
        return s;
    }();
    return *system;
}

// Only stores the callback, even for a zero delay. The key sorts by due time and then by id, so
// timers due at the same moment fire in the order they were added. At clock 10, a delay of 2.5 is
// due at 12.5; a negative delay counts as 0.
AdSdkSystem::TimerId AdSdkSystem::After(SdkOwner owner, double seconds, std::function<void()> fn) {
    TimerId id = nextTimer_++;
    TimerKey key{now_ + std::max(0.0, seconds), id};
    timers_.emplace(key, Timer{owner, std::move(fn)});
    // Leads from the id back to the key, which Cancel needs; both maps must gain and lose entries
    // together.
    timerKeys_.emplace(id, key);
    return id;
}

// An id that has fired or was cancelled before is no longer found and does nothing, so handles may
// cancel without checking.
void AdSdkSystem::Cancel(TimerId id) {
    auto it = timerKeys_.find(id);
    if (it == timerKeys_.end()) return;
    timers_.erase(it->second);
    timerKeys_.erase(it);
}

long long AdSdkSystem::OpenOverlay(SdkOwner owner, const OverlaySpec& spec, OverlayDone done) {
    long long session = nextSession_++;
    Overlay overlay;
    overlay.owner = owner;
    overlay.openedAt = now_;
    overlay.closesAt = now_ + std::max(0.0, spec.seconds);
    overlay.done = std::move(done);
    if (Runtime::HasCurrent()) {
        overlay.object = BuildOverlay(spec, session);
    } else {
        // The session is kept without an object. The next BeginFrame ends it as ObjectGone, so
        // done is still called and the handle does not stay in its showing state.
        Log::Warning("Ad SDK: no scene to show the " + spec.caption + " in");
    }
    overlays_.emplace(session, std::move(overlay));
    return session;
}

GameObject* AdSdkSystem::BuildOverlay(const OverlaySpec& spec, long long session) {
    GameObject* root = GameObject::Create(spec.objectName);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = AdOverlay::kSortingOrder;
    auto* group = root->AddComponent<CanvasGroup>();
    group->blocksRaycasts = true;
    group->interactable = true;
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->network = spec.network;
    overlay->caption = spec.caption;
    overlay->video = spec.video;
    overlay->session = session;

    GameObject* backdrop = GameObject::Create("Backdrop", &root->transform());
    AddRect(*backdrop, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    backdrop->AddComponent<Image>()->color = Color{0.05f, 0.05f, 0.08f, 0.96f};

    GameObject* caption = GameObject::Create("Caption", &root->transform());
    AddRect(*caption, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 120.0f});
    auto* text = caption->AddComponent<Text>();
    text->text = spec.caption;
    text->fontSize = 56;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white();
    text->raycastTarget = false;

    GameObject* close = GameObject::Create("Close", &root->transform());
    // Hangs from the top right corner, 24 units in from both edges; being 160 wide, it spans 24 to
    // 184 units from the right.
    AddRect(*close, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -24.0f}, {160.0f, 64.0f});
    close->AddComponent<Image>()->color = Color{0.85f, 0.85f, 0.85f, 1.0f};
    // The listener is bound by name, so the text must match the Close method that AdOverlay
    // reflects.
    close->AddComponent<Button>()->onClick.AddPersistentListener(overlay, "Close");
    GameObject* label = GameObject::Create("Text", &close->transform());
    AddRect(*label, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* labelText = label->AddComponent<Text>();
    labelText->text = "Close";
    labelText->fontSize = 28;
    labelText->alignment = TextAnchor::MiddleCenter;
    labelText->raycastTarget = false;
    return root;
}

// May be called from a button or from OnDestroy, so the notification is posted and does not run
// inside the caller.
void AdSdkSystem::CloseOverlay(long long session, OverlayEnd how) {
    EndOverlay(session, how, false);
}

double AdSdkSystem::SecondsLeft(long long session) const {
    auto it = overlays_.find(session);
    return it == overlays_.end() ? 0.0 : std::max(0.0, it->second.closesAt - now_);
}

bool AdSdkSystem::HasOpenOverlay(SdkOwner owner) const {
    return std::any_of(overlays_.begin(), overlays_.end(),
                       [owner](const auto& o) { return o.second.owner == owner; });
}

// Ends an overlay together with its notification. BeginFrame passes notifyNow because it is
// already inside the frame; CloseOverlay has done posted for later.
void AdSdkSystem::EndOverlay(long long session, OverlayEnd how, bool notifyNow) {
    auto it = overlays_.find(session);
    if (it == overlays_.end()) return;  // already ended: its notification went out once
    Overlay overlay = std::move(it->second);
    // Out of the map before Destroy: the overlay's OnDestroy calls CloseOverlay for the same
    // session, and with the entry gone that call does nothing. In the other order the ad could
    // notify twice.
    overlays_.erase(it);
    if (how != OverlayEnd::ObjectGone)
        if (GameObject* go = overlay.object.get()) Destroy(go);
    if (!overlay.done) return;
    // The time really spent open: opened at 10 and closed at 11.5 gives 1.5, whatever length was
    // asked for.
    double shown = now_ - overlay.openedAt;
    auto done = std::move(overlay.done);
    if (notifyNow) {
        RunGuarded([&] { done(how, shown); });
    } else {
        Post(overlay.owner, [done = std::move(done), how, shown] { done(how, shown); });
    }
}

void AdSdkSystem::AddBanner(BannerSlot* slot) {
    banners_.push_back(slot);
}

void AdSdkSystem::RemoveBanner(BannerSlot* slot) {
    banners_.erase(std::remove(banners_.begin(), banners_.end(), slot), banners_.end());
}

// Drops the owner's timers and overlays without calling their callbacks; hooks and banners stay.
void AdSdkSystem::Clear(SdkOwner owner) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.owner == owner) {
            timerKeys_.erase(it->first.second);
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = overlays_.begin(); it != overlays_.end();) {
        if (it->second.owner == owner) {
            // The reference is held apart so the entry can go before Destroy, which keeps
            // OnDestroy from finding the session and sending a closed notification.
            Ref<GameObject> object = it->second.object;
            it = overlays_.erase(it);
            if (GameObject* go = object.get(); go && Runtime::HasCurrent()) Destroy(go);
        } else {
            ++it;
        }
    }
}

void AdSdkSystem::BeginFrame() {
    now_ += static_cast<double>(Time::unscaledDeltaTime());

    // Overlays first: an ad whose scene went away, or whose time is up, ends now.
    if (!overlays_.empty()) {
        // Collected first, because a done handler may open or close overlays and so change the map
        // under the loop.
        std::vector<long long> ending;
        for (const auto& [session, overlay] : overlays_)
            if (!overlay.object || now_ + kDueTolerance >= overlay.closesAt) ending.push_back(session);
        for (long long session : ending) {
            auto it = overlays_.find(session);
            if (it == overlays_.end()) continue;
            EndOverlay(session, it->second.object ? OverlayEnd::TimeUp : OverlayEnd::ObjectGone, true);
        }
    }

    // Timers due now, in due order; the ones they add wait for the next frame.
    if (!timers_.empty() && timers_.begin()->first.first <= now_ + kDueTolerance) {
        const TimerId limit = nextTimer_;
        // The keys are copied before any callback runs, so a timer added by one, even with no
        // delay, is not in this round.
        std::vector<TimerKey> due;
        for (const auto& [key, timer] : timers_) {
            if (key.first > now_ + kDueTolerance) break;
            if (key.second < limit) due.push_back(key);
        }
        for (const TimerKey& key : due) {
            auto it = timers_.find(key);
            if (it == timers_.end()) continue;  // cancelled by an earlier one
            // Taken out of both maps before it runs, so a callback that cancels its own id finds
            // nothing and cannot destroy the function being run.
            std::function<void()> fn = std::move(it->second.fn);
            timers_.erase(it);
            timerKeys_.erase(key.second);
            RunGuarded(fn);
        }
    }

    for (std::size_t i = 0; i < hooks_.size(); ++i) RunGuarded(hooks_[i]);

    // A sync may add or remove banners: the walk goes over a copy, kept between frames so the
    // copy costs no allocation (taken out while in use, so a nested frame makes its own).
    std::vector<BannerSlot*> banners = std::move(bannerWalk_);
    banners.assign(banners_.begin(), banners_.end());
    // A slot destroyed during an earlier Sync is still in the copy as a dead pointer; looking it
    // up in banners_ keeps it from being used.
    for (BannerSlot* slot : banners)
        if (std::find(banners_.begin(), banners_.end(), slot) != banners_.end()) slot->Sync();
    bannerWalk_ = std::move(banners);
}

// ---- banner objects -------------------------------------------------------------------------

BannerSlot::BannerSlot(std::string network, std::string objectName, std::string caption, AdSize size,
                       AdPosition position)
    : network_(std::move(network)),
      objectName_(std::move(objectName)),
      caption_(std::move(caption)),
      size_(size),
      position_(position) {
    // The system keeps a bare pointer, so the slot must stay at this address until its destructor
    // takes the pointer out again.
    AdSdkSystem::Get().AddBanner(this);
}

BannerSlot::~BannerSlot() {
    AdSdkSystem::Get().RemoveBanner(this);
    if (GameObject* go = object()) Destroy(go);
}

void BannerSlot::SetVisible(bool visible) {
    visible_ = visible;
    Sync();
}

void BannerSlot::SetPosition(AdPosition position) {
    position_ = position;
    Sync();
}

// An object built under another runtime counts as none, which makes Sync build a new one in the
// current runtime.
GameObject* BannerSlot::object() const {
    return Runtime::HasCurrent() && builtIn_ == &Runtime::Current() ? object_.get() : nullptr;
}

// Brings the object in line with visible_ and position_. It runs at each change and again every
// frame, so a banner lost with its runtime, or asked for while there was none, appears once a
// runtime exists.
void BannerSlot::Sync() {
    if (!Runtime::HasCurrent()) return;
    GameObject* go = object();
    if (!visible_) {
        // Hidden means inactive, not destroyed, so the same object is used again later.
        if (go && go->activeSelf()) go->SetActive(false);
        return;
    }
    if (!go) {
        go = GameObject::Create(objectName_);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = AdBanner::kSortingOrder;
        auto* banner = go->AddComponent<AdBanner>();
        banner->network = network_;
        banner->position = position_;
        banner->size = size_;
        GameObject* strip = GameObject::Create("Banner", &go->transform());
        strip->AddComponent<RectTransform>();
        strip->AddComponent<Image>()->color = Color{0.95f, 0.75f, 0.1f, 1.0f};
        GameObject* label = GameObject::Create("Caption", &strip->transform());
        AddRect(*label, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        auto* text = label->AddComponent<Text>();
        text->text = caption_;
        text->fontSize = 24;
        text->alignment = TextAnchor::MiddleCenter;
        text->raycastTarget = false;
        banner->Layout();
        DontDestroyOnLoad(go);
        object_ = go;
        builtIn_ = &Runtime::Current();
        return;
    }
    if (!go->activeSelf()) go->SetActive(true);
    // Layout is redone only when the position differs, since this runs every frame.
    if (auto* banner = go->GetComponent<AdBanner>(); banner && banner->position != position_) {
        banner->position = position_;
        banner->Layout();
    }
}

}  // namespace engine::adsdk
