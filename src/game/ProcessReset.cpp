/*
 * Resets the engine first and sets the ad server override last, because a new device clears the
 * launch options the override is read from.
 */
#include "game/ProcessReset.h"

#include "ads/PublisherConfig.h"
#include "game/LaunchOptions.h"
#include "platform/adsdk/AdSandbox.h"

namespace zunk {

void ResetProcessState(engine::ProcessStart start) {
    engine::ResetEngineState(start);
    if (start == engine::ProcessStart::NewDevice) {
        engine::adsdk::AdSandbox::Reset();
        LaunchOptions::SetCurrent({});
    }
    PublisherConfig::SetServerOverride(LaunchOptions::Current().adServerUrl);
}

}  // namespace zunk
