#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/core/SlabAllocator.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class Collider;
struct Collision;

using CoroutineId = unsigned long long;

// A behaviour attached to a game object. The engine calls the lifecycle methods at fixed moments
// of the frame; a subclass overrides the ones it needs (they must be public).
class Component : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    const std::string& ObjectName() const override;

    static void* operator new(std::size_t size) { return SlabAllocator::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { SlabAllocator::Free(block, size); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics callbacks, after the fixed step that produced them; sent to every component of
    // the object whose collider or joint is involved.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnJointBreak(float /*breakForce*/) {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const { return ObjectName(); }
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;

    // Delayed and repeating calls of one of this component's by-name methods, in scaled time.
    void Invoke(std::string_view method, float seconds);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Calls the method on every component of this object that has it; none is fine.
    void SendMessage(std::string_view method, std::optional<std::string> argument = std::nullopt) const;

    // Coroutines run until they finish, are stopped, or this component is disabled or destroyed.
    CoroutineId StartCoroutine(Coroutine coroutine);
    // Starts the coroutine method of that name; it can then be stopped by name.
    CoroutineId StartCoroutine(std::string_view method, std::optional<std::string> argument = std::nullopt);
    void StopCoroutine(std::string_view method);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class Runtime;

    // GetType(), taken once when the component joined its object: type lookups over an object's
    // components read it without a virtual call.
    const TypeInfo& attachedType() const { return type_ ? *type_ : GetType(); }

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    // Which per-frame phases the class overrides, and its slot in each phase list.
    unsigned char phases_ = 0;
    int phaseSlot_[3] = {-1, -1, -1};
};

// Phase bits: the engine only walks components that override the phase.
enum ComponentPhase : unsigned char { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4 };

template <class T>
constexpr unsigned char PhasesOf() {
    unsigned char phases = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        phases |= kFixedUpdatePhase;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) phases |= kUpdatePhase;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        phases |= kLateUpdatePhase;
    return phases;
}

}  // namespace engine

namespace engine {

// Calls a by-name method on a component or game object; a coroutine it returns is started on
// the component. Unknown names are logged as errors.
MethodResult CallMethod(Object& target, std::string_view method,
                        const std::optional<std::string>& argument = std::nullopt);
// The same call of a method already found in the target's table.
MethodResult CallMethod(Object& target, const MethodInfo& method, const std::optional<std::string>& argument);
// Calls a class-wide operation registered by a plain class or a component class.
MethodResult CallClassMethod(const TypeInfo& type, std::string_view method,
                             const std::optional<std::string>& argument = std::nullopt);

}  // namespace engine
