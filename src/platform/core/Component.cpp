/*
 * Gives components their by-name calls, delayed calls and coroutines, mostly by handing the work
 * to the current Runtime with the component as owner. Names are looked up in the type's method
 * table, and the free CallMethod functions do the same for any Object. Failed lookups and
 * exceptions from methods called through them are logged and yield an empty result, so one failing
 * method does not unwind its caller.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/GuardedCall.h"
#include "platform/core/Runtime.h"
#include "platform/services/Log.h"

namespace engine {

const TypeInfo& Component::StaticType() {
    // Built on the first call, so static objects in other source files can ask for it whatever the
    // order of initialisation.
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Component";
        return t;
    }();
    return info;
}
static const TypeRegistrar componentRegistrar(&Component::StaticType);

const std::string& Component::ObjectName() const {
    // Needs an attached component: gameObject_ is null until the component joins an object, and
    // this and the accessors below do not check it.
    return gameObject_->name;
}
Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

void Component::SetEnabled(bool enabled) {
    Runtime::Current().SetComponentEnabled(*this, enabled);
}

void Component::Invoke(std::string_view method, float seconds) {
    // The negative rate marks a call that happens once.
    Runtime::Current().ScheduleInvoke(*this, method, seconds, -1.0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    // Written as a negation so that NaN, for which every comparison is false, also ends up here
    // along with zero and negative rates.
    if (!(rate > 0.0f)) {
        Log::Error("InvokeRepeating of " + GetType().name + "." + std::string(method) +
                   " needs a positive repeat rate; it is called once instead");
        Runtime::Current().ScheduleInvoke(*this, method, delay, -1.0);
        return;
    }
    Runtime::Current().ScheduleInvoke(*this, method, delay, rate);
}

void Component::CancelInvoke() {
    // No name stands for all methods of this component, as it does in IsInvoking and
    // StopAllCoroutines.
    Runtime::Current().CancelInvokes(*this, std::nullopt);
}
void Component::CancelInvoke(std::string_view method) {
    Runtime::Current().CancelInvokes(*this, method);
}
bool Component::IsInvoking() const {
    return Runtime::Current().HasInvoke(*this, std::nullopt);
}
bool Component::IsInvoking(std::string_view method) const {
    return Runtime::Current().HasInvoke(*this, method);
}

void Component::SendMessage(std::string_view method, std::optional<std::string> argument) const {
    gameObject_->SendMessage(method, std::move(argument));
}

CoroutineId Component::StartCoroutine(Coroutine coroutine) {
    // There is no method name to record for a coroutine passed in directly, so keep the returned
    // id to stop it singly.
    return Runtime::Current().StartCoroutine(*this, std::move(coroutine), {});
}

CoroutineId Component::StartCoroutine(std::string_view method, std::optional<std::string> argument) {
    const MethodInfo* info = GetType().FindMethod(method);
    if (!info) {
        Log::Error("Coroutine '" + std::string(method) + "' couldn't be started: " + GetType().name +
                   " has no such method");
        // 0 tells the caller that nothing was started, here and below.
        return 0;
    }
    // Calling a coroutine method yields its coroutine object, which the Runtime then takes over;
    // an ordinary method has already run in full by the time the missing coroutine is noticed.
    MethodResult result = info->call(this, argument);
    if (!result.coroutine) {
        // Logged only when the call itself succeeded; otherwise the missing coroutine is a result
        // of the failed call.
        if (result.ok) Log::Error(GetType().name + "." + std::string(method) + " is not a coroutine");
        return 0;
    }
    return Runtime::Current().StartCoroutine(*this, std::move(result.coroutine), std::string(method));
}

void Component::StopCoroutine(std::string_view method) {
    Runtime::Current().StopCoroutines(*this, method);
}
void Component::StopCoroutine(CoroutineId id) {
    Runtime::Current().StopCoroutine(id);
}
void Component::StopAllCoroutines() {
    Runtime::Current().StopCoroutines(*this, std::nullopt);
}

MethodResult CallMethod(Object& target, std::string_view method, const std::optional<std::string>& argument) {
    const MethodInfo* info = target.GetType().FindMethod(method);
    if (!info) {
        Log::Error("Method " + target.GetType().name + "." + std::string(method) + " not found on " +
                   target.ObjectName());
        return {};
    }
    return CallMethod(target, *info, argument);
}

MethodResult CallMethod(Object& target, const MethodInfo& method,
                        const std::optional<std::string>& argument) {
    MethodResult result;
    try {
        result = method.call(&target, argument);
    } catch (const std::exception& e) {
        Log::Error("Exception in " + target.GetType().name + "." + method.name + ": " + e.what());
        return {};
    }
    // The coroutine is started outside the try block, so the catch above covers the method call
    // alone. A target that is not a component cannot own a coroutine, so there it stays unstarted
    // in the returned result.
    if (result.coroutine) {
        if (auto* component = dynamic_cast<Component*>(&target))
            Runtime::Current().StartCoroutine(*component, std::move(result.coroutine), method.name);
    }
    return result;
}

MethodResult CallClassMethod(const TypeInfo& type, std::string_view method,
                             const std::optional<std::string>& argument) {
    const MethodInfo* info = type.FindMethod(method);
    // The call below passes no object, so a method that needs one must be turned away here and is
    // reported as not found.
    if (!info || !info->isStatic) {
        Log::Error("Class-wide operation " + type.name + "." + std::string(method) + " not found");
        return {};
    }
    try {
        return info->call(nullptr, argument);
    } catch (const std::exception& e) {
        Log::Error("Exception in " + type.name + "." + std::string(method) + ": " + e.what());
        return {};
    }
}

void Coroutine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception being handled, the only way to learn its type here. Since nothing
        // leaves this function, the coroutine goes on to its final suspend point and counts as
        // finished.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a coroutine: ") + e.what());
    } catch (...) {
        Log::Error("Unknown exception in a coroutine");
    }
}

// For callers that have already caught the exception: the message names the class, the step given
// in what, and the game object.
void LogComponentException(const Component& c, std::string_view what, const std::exception& e) {
    Log::Error("Exception in " + c.GetType().name + "." + std::string(what) + " on " + c.name() + ": " +
               e.what());
}

}  // namespace engine
