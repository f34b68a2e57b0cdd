/*
 * Runs a small state machine per placement: Idle, Loading, Ready, Taken. Timers on AdSdkSystem
 * move a placement from Loading to Ready, or back to Idle with a retry pending, while a frame hook
 * watches for withdrawn ads. The hook captures this object and is never removed, so a cache must
 * live as long as the process once Add has been called.
 */
#include "platform/adsdk/PlacementCache.h"

#include <algorithm>

#include "platform/adsdk/AdSandbox.h"

namespace engine::adsdk {

PlacementCache::PlacementCache(SdkOwner owner, std::string network, Changed changed)
    : owner_(owner), network_(std::move(network)), changed_(std::move(changed)) {}

void PlacementCache::Add(const std::string& placement) {
    // The flag survives Clear, so adding placements again does not register a second hook.
    if (!hooked_) {
        hooked_ = true;
        AdSdkSystem::Get().AddFrameHook([this] { Poll(); });
    }
    Entry& entry = entries_[placement];
    if (entry.phase == Phase::Idle) Load(placement);
}

bool PlacementCache::Knows(std::string_view placement) const {
    return entries_.find(placement) != entries_.end();
}

// Compares the counts itself, so a withdrawn ad stops being ready even before Poll notices it.
bool PlacementCache::IsReady(std::string_view placement) const {
    auto it = entries_.find(placement);
    return it != entries_.end() && it->second.phase == Phase::Ready &&
           it->second.emptyCount == AdSandbox::EmptyCount(network_);
}

// Taken has no timer and is ignored by Add and Poll, so the placement rests until Reload.
void PlacementCache::Take(const std::string& placement) {
    auto it = entries_.find(placement);
    if (it == entries_.end()) return;
    AdSdkSystem::Get().Cancel(it->second.timer);
    it->second.phase = Phase::Taken;
}

void PlacementCache::Reload(const std::string& placement) {
    auto it = entries_.find(placement);
    if (it == entries_.end() || it->second.phase == Phase::Loading) return;
    Load(placement);
}

void PlacementCache::Clear() {
    for (auto& [placement, entry] : entries_) AdSdkSystem::Get().Cancel(entry.timer);
    entries_.clear();
}

void PlacementCache::Load(const std::string& placement) {
    AdSdkSystem& system = AdSdkSystem::Get();
    Entry& entry = entries_[placement];
    // Drops a waiting retry, so a placement has one timer at most.
    system.Cancel(entry.timer);
    entry.phase = Phase::Loading;
    double delay = AdSandbox::LoadDelay(network_);
    entry.timer = system.After(owner_, delay, [this, placement, delay] {
        auto it = entries_.find(placement);
        if (it == entries_.end() || it->second.phase != Phase::Loading) return;
        Entry& e = it->second;
        e.timer = 0;
        if (AdSandbox::Fills(network_)) {
            e.phase = Phase::Ready;
            e.emptyCount = AdSandbox::EmptyCount(network_);
            Notify(placement, true);
        } else {
            e.phase = Phase::Idle;
            // The retry wait comes on top of the load delay: with 0.2 s, an empty answer at 0.2 s
            // starts a new load at about 1.2 s, answered at about 1.4 s.
            e.timer = AdSdkSystem::Get().After(owner_, std::max(delay, kMinRetrySeconds), [this, placement] {
                auto again = entries_.find(placement);
                if (again != entries_.end() && again->second.phase == Phase::Idle) Load(placement);
            });
        }
    });
}

void PlacementCache::Poll() {
    // A server that stopped filling has withdrawn the cached ads.
    unsigned long count = AdSandbox::EmptyCount(network_);
    // Names are collected first because the callback run by Notify may change the map, which would
    // upset a loop over it.
    std::vector<std::string> withdrawn;
    for (const auto& [placement, entry] : entries_)
        if (entry.phase == Phase::Ready && entry.emptyCount != count) withdrawn.push_back(placement);
    for (const std::string& placement : withdrawn) {
        Notify(placement, false);
        Load(placement);
    }
}

void PlacementCache::Notify(const std::string& placement, bool ready) const {
    if (changed_) changed_(placement, ready);
}

}  // namespace engine::adsdk
