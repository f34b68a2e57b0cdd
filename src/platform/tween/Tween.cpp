/*
 * Turns named parameters into a rotation tween component and steps it frame by frame. RotateTo
 * checks the parameters before it touches the object, so a rejected call leaves a running tween
 * alone; after that it removes the old rotation tween and stores start and end angles. Update
 * advances elapsed, settles the end of a way by looptype, and writes the result of ValueNow
 * through Apply.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "platform/services/Log.h"

namespace engine {

ENGINE_REFLECT(Tween) {
    ENGINE_FIELD(channel);
    ENGINE_FIELD(from);
    ENGINE_FIELD(to);
    ENGINE_FIELD(time);
    ENGINE_FIELD(elapsed);
    ENGINE_FIELD(islocal);
    ENGINE_FIELD(easeType);
    ENGINE_FIELD(looptype);
    ENGINE_FIELD(forward);
}

namespace {

const char* const kKnownParams[] = {"rotation", "time", "islocal", "easeType", "looptype"};

// Reads one parameter of the expected type; a value of another type is an error.
template <class T>
bool Read(const TweenParams& params, const char* name, T& out, const std::string& where) {
    const TweenValue* value = params.Find(name);
    // An absent parameter is a success that leaves `out` alone, so the caller's defaults stand.
    if (!value) return true;
    if (const T* typed = std::get_if<T>(value)) {
        out = *typed;
        return true;
    }
    Log::Error(where + ": \"" + name + "\" has a value of the wrong kind");
    return false;
}

// The target angle moved by whole turns so the way from `from` is at most half a turn.
float ShortWay(float from, float to) {
    // fmod keeps the sign of the difference and stays within one turn, so a single correction is
    // enough. From 350 to 10 the delta is -340, corrected to 20, and the result is 370: it may lie
    // outside 0..360 so that interpolation never crosses the wrap.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Tween* Tween::RotateTo(GameObject& target, const TweenParams& params) {
    const std::string where = "Tween.RotateTo on " + target.name;
    for (const auto& [key, value] : params.entries()) {
        bool known = false;
        for (const char* name : kKnownParams) known = known || ascii::EqualsIgnoreCase(key, name);
        if (!known) Log::Warning(where + ": unknown parameter \"" + key + "\" is ignored");
    }
    Vector3 rotation{0.0f};
    float seconds = 1.0f;
    bool local = false;
    EaseType ease = EaseType::linear;
    LoopType loop = LoopType::none;
    if (!Read(params, "rotation", rotation, where) || !Read(params, "time", seconds, where) ||
        !Read(params, "islocal", local, where) || !Read(params, "easeType", ease, where) ||
        !Read(params, "looptype", loop, where))
        return nullptr;
    // Read lets an absent name pass, so the one required parameter needs its own test.
    if (!params.Find("rotation")) {
        Log::Error(where + ": \"rotation\" is missing");
        return nullptr;
    }
    if (!Finite(rotation)) {
        Log::Error(where + ": \"rotation\" " + ToString(rotation) + " is not a finite angle");
        return nullptr;
    }
    // A repeating tween of no length would turn every frame forever.
    if (!std::isfinite(seconds) || seconds < 0.0f || (seconds == 0.0f && loop != LoopType::none)) {
        Log::Error(where + ": \"time\" " + FormatFloat(seconds) + " is not a usable duration");
        return nullptr;
    }

    // This has to come before AddComponent: a later search would also find the new tween, whose
    // channel is Rotation from the start.
    for (Tween* running : target.GetComponents<Tween>())
        if (running->channel == TweenChannel::Rotation) DestroyImmediate(running);
    Tween* tween = target.AddComponent<Tween>();
    tween->channel = TweenChannel::Rotation;
    tween->islocal = local;
    // The start is read in the same space that Apply writes, as chosen by islocal.
    tween->from = local ? target.transform().localEulerAngles() : target.transform().eulerAngles();
    tween->to = {ShortWay(tween->from.x, rotation.x), ShortWay(tween->from.y, rotation.y),
                 ShortWay(tween->from.z, rotation.z)};
    tween->time = seconds;
    tween->easeType = ease;
    tween->looptype = loop;
    // With no duration the target angle is set at once and the component removed, so a null result
    // does not by itself mean failure.
    if (seconds == 0.0f) {
        tween->Apply(tween->to);
        DestroyImmediate(tween);
        return nullptr;
    }
    return tween;
}

void Tween::Stop(GameObject& target) {
    for (Tween* running : target.GetComponents<Tween>()) DestroyImmediate(running);
}

Vector3 Tween::ValueNow() const {
    const float linear = time > 0.0f ? elapsed / time : 1.0f;
    // The direction is reversed before easing, so the way back retraces the same curve.
    const float t = Ease(easeType, forward ? linear : 1.0f - linear);
    return from + (to - from) * t;
}

void Tween::Update() {
    elapsed += Time::deltaTime();
    if (elapsed >= time) {
        switch (looptype) {
            case LoopType::none:
                elapsed = time;
                Apply(ValueNow());
                Destroy(this);
                return;
            case LoopType::loop:
                // The overshoot carries over: with time 2 and elapsed 2.5 the next round starts at
                // 0.5.
                elapsed = std::fmod(elapsed, time);
                break;
            case LoopType::pingPong: {
                // A long frame may cover several ways; each whole one flips the direction.
                const double ways = std::floor(static_cast<double>(elapsed) / time);
                // The ways are counted first because this line discards them. With time 1 and
                // elapsed 3.25, three ways are done, elapsed becomes 0.25 and the odd count flips
                // forward.
                elapsed = std::fmod(elapsed, time);
                if (std::fmod(ways, 2.0) != 0.0) forward = !forward;
                break;
            }
        }
    }
    Apply(ValueNow());
}

void Tween::Apply(const Vector3& value) {
    switch (channel) {
        case TweenChannel::Rotation:
            if (islocal)
                transform().SetLocalEulerAngles(value);
            else
                transform().SetEulerAngles(value);
            break;
    }
}

}  // namespace engine
