/*
 * Chooses which network's ad an event shows, by weighted chance.
 * RefreshAdvertisementRandomRangeLimits turns the percentages into adjoining number ranges and
 * must run after the entries change, since the draw in GetRandomAdTypeShownThisTime relies on
 * those ranges and on MaximumPercentage. When SkipCount is not 0, a counter kept in PlayerPrefs
 * under SkipCountKey is advanced before the draw, so it outlives the event object.
 */
#include "ads/AdvertisementEvent.h"

#include <climits>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace zunk {

void AdvertisementEvent::RefreshAdvertisementRandomRangeLimits() {
    // Saturating: a hand-built event with huge shares must not overflow (documents that would
    // are refused by the loader).
    long long end = 0;
    // Shares of 50, 30 and 20 give 0 to 50, 50 to 80 and 80 to 100, ends excluded, and a
    // MaximumPercentage of 100. A share of 0 gives an empty range that no number hits.
    for (AdvertisementInfo& info : Advertisements) {
        long long start = end;
        long long stop = start + info.Percentage;
        if (stop > INT_MAX) stop = INT_MAX;
        if (stop < INT_MIN) stop = INT_MIN;
        info.RandomRangeStart = static_cast<int>(start);
        info.RandomRangeEnd = static_cast<int>(stop);
        end = stop;
    }
    MaximumPercentage = Advertisements.empty() ? 0 : Advertisements.back().RandomRangeEnd;
}

bool AdvertisementEvent::TestExistenceOfAdvertisement(AdvertisementType type) const {
    for (const AdvertisementInfo& info : Advertisements)
        if (info.Type == type) return true;
    return false;
}

const std::string& AdvertisementEvent::SkipCountKey() const {
    // The cached key is rebuilt when DefinedName has changed. The empty test covers the first call
    // for a Default event, whose type already equals the initial skipCountKeyFor_.
    if (skipCountKey_.empty() || skipCountKeyFor_ != DefinedName) {
        skipCountKey_ = NameOf(DefinedName) + "SkipCount";
        skipCountKeyFor_ = DefinedName;
    }
    return skipCountKey_;
}

AdvertisementType AdvertisementEvent::GetRandomAdTypeShownThisTime() {
    // Only icon ads can be drawn (with more than one entry, e.g. icon 100 and another network
    // at 0): a redraw could never end on a network, so the answer is NONE, as for an event whose
    // only entry is the icon ad.
    bool drawable = false;
    bool onlyIconsDrawable = true;
    for (const AdvertisementInfo& info : Advertisements) {
        if (info.RandomRangeEnd <= info.RandomRangeStart) continue;
        drawable = true;
        if (info.Type != AdvertisementType::IconAd) onlyIconsDrawable = false;
    }
    const bool neverANetwork = drawable && onlyIconsDrawable;

    for (int pass = 0; pass <= kMaxRedraws; ++pass) {
        if (SkipCount != 0) {
            const std::string& key = SkipCountKey();
            // With SkipCount 2 the stored count goes 0, 1, 2: two calls answer NONE, the third
            // finds 3 > 2, writes 0 and goes on to the draw.
            int n = engine::PlayerPrefs::GetInt(key) + 1;
            if (n > SkipCount) {
                engine::Log::Info("Have To Skip Ad " + std::to_string(SkipCount) + " Times");
                engine::PlayerPrefs::SetInt(key, 0);
            } else {
                engine::PlayerPrefs::SetInt(key, n);
                return AdvertisementType::NONE;
            }
        }

        // When every share is 0, r is 0 and no range contains it, so the answer is NONE.
        int r = MaximumPercentage > 0 ? engine::Random::Range(0, MaximumPercentage) : 0;

        // This test stands after the skip step, so an event that can show no network still
        // advances its counter.
        if ((Advertisements.size() == 1 && Advertisements[0].Type == AdvertisementType::IconAd) ||
            neverANetwork) {
            engine::Log::Info("Selection Screen None");
            return AdvertisementType::NONE;
        }

        bool redraw = false;
        for (const AdvertisementInfo& info : Advertisements) {
            engine::Log::Info("Advertisement " + NameOf(info.Type));
            if (info.RandomRangeStart <= r && r < info.RandomRangeEnd) {
                if (info.Type == AdvertisementType::IconAd) {
                    engine::Log::Info("Was Selection Icon Ad, Looping Again");
                    redraw = true;
                    break;
                }
                engine::Log::Info("Random Number Was " + std::to_string(r) + " And Generating Ad " +
                                  NameOf(info.Type));
                return info.Type;
            }
        }
        if (!redraw) return AdvertisementType::NONE;
    }
    engine::Log::Warning("Ad event " + engine::QuoteForLog(RawName) + " drew the icon ad " +
                         std::to_string(kMaxRedraws) + " times in a row; no ad this time");
    return AdvertisementType::NONE;
}

}  // namespace zunk
