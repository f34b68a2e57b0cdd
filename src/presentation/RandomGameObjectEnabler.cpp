/*
 * Runs a repeating cycle: ChangeGameObject starts the fade-out, FadeGameObjectIn follows
 * kFadeOutSeconds later, and SetGameObject then swaps the object. SetGameObject hides the last
 * object, lets GetRandomIndex draw a free one and marks it used. Checked, FreeBit and
 * LastGameObjectIndex carry the state of the round from one swap to the next.
 */
#include "presentation/RandomGameObjectEnabler.h"

#include <algorithm>

#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace zunk {

void RandomGameObjectEnabler::Start() {
    Checked.assign(Objects.size(), false);
    SetAllActive(Objects, false);
    // One object cannot rotate: every draw would be the one just shown.
    if (Objects.size() >= 2) {
        // With the default 5 s the first fade-out begins at 5 s and the first swap comes at 6.5 s,
        // then one every 5 s.
        InvokeRepeating("ChangeGameObject", DelayPerGameObject, DelayPerGameObject);
    } else if (Objects.size() == 1 && !DontAnimateIfSingleObject) {
        engine::Log::Warning("RandomGameObjectEnabler on " + name() + ": one object only; it stays shown");
    }
    Fade = GetComponent<QTP_UIFade>();
    LastGameObjectIndex = -1;
    SetGameObject();
}

void RandomGameObjectEnabler::SetGameObject() {
    if (Objects.empty()) {
        engine::Log::Error("RandomGameObjectEnabler on " + name() + ": Objects is empty; nothing to show");
        return;
    }
    const int count = static_cast<int>(Objects.size());
    KeepCheckedInStep();
    if (LastGameObjectIndex >= 0 && LastGameObjectIndex < count && Objects[LastGameObjectIndex])
        Objects[LastGameObjectIndex]->SetActive(false);
    // The draw must come before LastGameObjectIndex is overwritten, since it excludes the object
    // just shown.
    const int index = GetRandomIndex();
    LastGameObjectIndex = index;
    if (Objects[index]) Objects[index]->SetActive(true);
    Checked[index] = !FreeBit;
}

int RandomGameObjectEnabler::GetRandomIndex() {
    const int count = static_cast<int>(Objects.size());
    if (count <= 1) return 0;
    KeepCheckedInStep();
    int index = engine::Random::Range(0, count);
    bool anyFree = false;
    for (int i = 0; i < count; ++i) anyFree = anyFree || IsFree(i);
    // Three objects with FreeBit false end a round as true, true, true; flipping FreeBit to true
    // makes all three free again. The last one shown is then free too, which is why the loop below
    // also tests for it. With two or more objects another free one remains, so the loop ends.
    if (!anyFree) FreeBit = !FreeBit;
    while (!IsFree(index) || index == LastGameObjectIndex) index = engine::Random::Range(0, count);
    return index;
}

void RandomGameObjectEnabler::KeepCheckedInStep() {
    // A list changed since Start gets a Checked entry per object, new ones free.
    if (Checked.size() != Objects.size()) Checked.resize(Objects.size(), FreeBit);
}

bool RandomGameObjectEnabler::IsFree(int index) const {
    return Checked[static_cast<std::size_t>(index)] == FreeBit;
}

// Without a fade component the swap still happens, just as late.
void RandomGameObjectEnabler::ChangeGameObject() {
    if (QTP_UIFade* fade = Fade.get()) fade->FadeOut();
    Invoke("FadeGameObjectIn", kFadeOutSeconds);
}

void RandomGameObjectEnabler::FadeGameObjectIn() {
    if (QTP_UIFade* fade = Fade.get()) fade->FadeIn();
    SetGameObject();
}

ENGINE_REFLECT(RandomGameObjectEnabler) {
    ENGINE_FIELD(Objects);
    ENGINE_FIELD(DelayPerGameObject);
    ENGINE_FIELD(Fade);
    ENGINE_FIELD(Checked);
    ENGINE_FIELD(FreeBit);
    ENGINE_FIELD(LastGameObjectIndex);
    ENGINE_FIELD(DontAnimateIfSingleObject);
    ENGINE_METHOD(SetGameObject);
    ENGINE_METHOD(GetRandomIndex);
    ENGINE_METHOD(ChangeGameObject);
    ENGINE_METHOD(FadeGameObjectIn);
}

}  // namespace zunk
