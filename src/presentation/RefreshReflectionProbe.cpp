/*
 * Prefers a Probe that is already set and falls back to the one on its own object; with neither,
 * the timer is not started. A probe that goes away later just makes the ticks do nothing.
 */
#include "presentation/RefreshReflectionProbe.h"

#include "platform/services/Log.h"

namespace zunk {

void RefreshReflectionProbe::Start() {
    if (!Probe) Probe = GetComponent<engine::ReflectionProbe>();
    if (!Probe) {
        engine::Log::Error("RefreshReflectionProbe on " + name() + " has no ReflectionProbe to refresh");
        return;
    }
    InvokeRepeating("RefreshProbe", Delay, Delay);
}

void RefreshReflectionProbe::RefreshProbe() {
    if (engine::ReflectionProbe* probe = Probe.get()) probe->RenderProbe();
}

ENGINE_REFLECT(RefreshReflectionProbe) {
    ENGINE_FIELD(Probe);
    ENGINE_FIELD(Delay);
    ENGINE_METHOD(RefreshProbe);
}

}  // namespace zunk
