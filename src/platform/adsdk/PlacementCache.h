#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/adsdk/AdSdkSystem.h"

namespace engine::adsdk {

// The self-loading placements of an SDK that caches its ads (Unity Ads, Vungle), internal to
// them. Each known placement loads after the network's load delay, retries every
// max(load delay, 1 s) while the server has nothing, is withdrawn when the server stops filling,
// and loads again after each show.
class PlacementCache {
public:
    // Called from inside a frame whenever a placement becomes ready or stops being ready.
    using Changed = std::function<void(const std::string& placement, bool ready)>;

    PlacementCache(SdkOwner owner, std::string network, Changed changed = {});

    // Known from now on; starts a load unless one is under way or an ad is cached.
    void Add(const std::string& placement);
    bool Knows(std::string_view placement) const;
    bool IsReady(std::string_view placement) const;
    // The cached ad is used up (a show began): not ready until Reload.
    void Take(const std::string& placement);
    void Reload(const std::string& placement);
    // Forgets every placement and cancels their loads.
    void Clear();

    static constexpr double kMinRetrySeconds = 1.0;

private:
    enum class Phase { Idle, Loading, Ready, Taken };
    struct Entry {
        Phase phase = Phase::Idle;
        unsigned long emptyCount = 0;
        AdSdkSystem::TimerId timer = 0;
    };

    void Load(const std::string& placement);
    void Poll();
    void Notify(const std::string& placement, bool ready) const;

    SdkOwner owner_;
    std::string network_;
    Changed changed_;
    bool hooked_ = false;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine::adsdk
