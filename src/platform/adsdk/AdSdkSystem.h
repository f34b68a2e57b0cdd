#pragma once
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/adsdk/AdSdkTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"

namespace engine::adsdk {

// Which simulated SDK a timer, overlay or banner belongs to, so each SDK's reset clears its own.
enum class SdkOwner { AdMob, UnityAds, AppLovin, AdColony, Vungle };

class BannerSlot;

// The process-wide engine system behind the simulated SDKs (internal to them). It keeps its own
// clock of unscaled time, runs the SDKs' timers and notifications in BeginFrame, so every
// callback reaches the game on the main thread inside a frame, times the open overlays, and
// keeps banner objects in step with their banners. Registered on first use.
class AdSdkSystem final : public EngineSystem {
public:
    static AdSdkSystem& Get();

    // Unscaled seconds counted over the frames this system has seen.
    double Now() const { return now_; }

    using TimerId = long long;
    // Runs `fn` in the first BeginFrame at least `seconds` after now; never from this call, and a
    // timer added while timers run waits for the next frame even when already due.
    TimerId After(SdkOwner owner, double seconds, std::function<void()> fn);
    TimerId Post(SdkOwner owner, std::function<void()> fn) { return After(owner, 0.0, std::move(fn)); }
    void Cancel(TimerId id);
    bool IsPending(TimerId id) const { return timerKeys_.count(id) != 0; }

    enum class OverlayEnd { TimeUp, CloseButton, ObjectGone };
    struct OverlaySpec {
        std::string network;
        std::string objectName;
        std::string caption;
        bool video = false;
        double seconds = 3.0;
    };
    // `done` runs once when the overlay ends, with how it ended and the seconds it was up.
    using OverlayDone = std::function<void(OverlayEnd, double)>;
    long long OpenOverlay(SdkOwner owner, const OverlaySpec& spec, OverlayDone done);
    void CloseOverlay(long long session, OverlayEnd how);
    double SecondsLeft(long long session) const;
    bool HasOpenOverlay(SdkOwner owner) const;

    void AddBanner(BannerSlot* slot);
    void RemoveBanner(BannerSlot* slot);

    // Runs every frame after the timers, for the life of the process.
    void AddFrameHook(std::function<void()> hook) { hooks_.push_back(std::move(hook)); }

    // Drops the owner's timers and overlays (their objects go, no notification is sent).
    void Clear(SdkOwner owner);

    void BeginFrame() override;

private:
    AdSdkSystem() = default;

    struct Timer {
        SdkOwner owner;
        std::function<void()> fn;
    };
    using TimerKey = std::pair<double, TimerId>;
    struct Overlay {
        SdkOwner owner;
        Ref<GameObject> object;
        double openedAt = 0.0;
        double closesAt = 0.0;
        OverlayDone done;
    };

    void EndOverlay(long long session, OverlayEnd how, bool notifyNow);
    static GameObject* BuildOverlay(const OverlaySpec& spec, long long session);

    double now_ = 0.0;
    TimerId nextTimer_ = 1;
    std::map<TimerKey, Timer> timers_;
    std::unordered_map<TimerId, TimerKey> timerKeys_;
    long long nextSession_ = 1;
    std::map<long long, Overlay> overlays_;
    std::vector<BannerSlot*> banners_;
    std::vector<BannerSlot*> bannerWalk_;  // BeginFrame's copy of banners_, reused
    std::vector<std::function<void()>> hooks_;
};

// The on-screen object of one banner: built in the current runtime when the banner is to be
// seen, kept across scene changes, rebuilt when its runtime is gone.
class BannerSlot {
public:
    BannerSlot(std::string network, std::string objectName, std::string caption, AdSize size,
               AdPosition position);
    ~BannerSlot();
    BannerSlot(const BannerSlot&) = delete;
    BannerSlot& operator=(const BannerSlot&) = delete;

    void SetVisible(bool visible);
    bool visible() const { return visible_; }
    void SetPosition(AdPosition position);
    AdPosition position() const { return position_; }
    // Brings the object in line with the state (called on every change and every frame).
    void Sync();
    GameObject* object() const;

private:
    std::string network_;
    std::string objectName_;
    std::string caption_;
    AdSize size_;
    AdPosition position_;
    bool visible_ = false;
    Ref<GameObject> object_;
    const Runtime* builtIn_ = nullptr;  // an object of another runtime is not on this screen
};

}  // namespace engine::adsdk
