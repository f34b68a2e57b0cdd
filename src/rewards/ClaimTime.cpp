/*
 * Turns the stored text into a time no later than `now`, so the time passed since the claim does
 * not come out negative.
 */
#include "rewards/ClaimTime.h"

#include <string>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk::claimtime {

engine::DateTime Read(engine::DateTime now) {
    const std::string text = engine::PlayerPrefs::GetString(kKey);
    const auto parsed = engine::DateTime::TryParse(text);
    if (!parsed) {
        engine::Log::Warning(std::string("Daily rewards: the stored ") + kKey + " " +
                             engine::QuoteForLog(text, 60) + " is not a time; a reward is due");
        return engine::DateTime::MinValue();
    }
    if (*parsed > now) {
        engine::Log::Warning(std::string("Daily rewards: the stored ") + kKey + " " + parsed->ToString() +
                             " is later than now (" + now.ToString() + "); the wait counts from now");
        // Storing `now` fixes the moment the wait counts from; otherwise each read before the
        // stored time would return its own `now` and the wait would start over.
        Write(now);
        return now;
    }
    return *parsed;
}

void Write(engine::DateTime now) {
    engine::PlayerPrefs::SetString(kKey, now.ToString());
}

}  // namespace zunk::claimtime
