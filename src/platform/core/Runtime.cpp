/*
 * Runs the engine's frame loop and owns the objects, delayed calls, coroutines and scene changes
 * that it drives. Step moves time on, loads scenes, then runs fixed steps, Update, delayed calls,
 * coroutines, LateUpdate and rendering, and finally carries out the destroys that were put off.
 * Since callbacks may create, disable or destroy things during a walk, lists are walked by index
 * or from a copy, removed entries become holes, and destroyed objects rest in a graveyard until
 * the frame ends. Component lifecycle calls go through GuardedCall, and flags are set before a
 * call so that re-entry finds a settled state.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/FrameStats.h"
#include "platform/core/GuardedCall.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Clock.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"

namespace engine {
namespace {

Runtime* currentRuntime = nullptr;
// BuildScene passes over objects with this scene id when it clears the old scene.
constexpr int kPersistentScene = -1;

std::vector<EngineSystem*>& GlobalSystems();

// Callbacks may add or destroy components while the list is walked.
std::vector<Ref<Component>> Snapshot(const GameObject& go) {
    // Refs rather than pointers, so a component destroyed by an earlier callback reads as null
    // when the walk reaches it.
    std::vector<Ref<Component>> refs;
    refs.reserve(go.components().size());
    for (const auto& c : go.components()) refs.emplace_back(c.get());
    return refs;
}

}  // namespace

// Remembers the runtime that was current and makes this one current; the destructor puts the old
// one back, so nested runtimes must end in reverse order of creation.
Runtime::Runtime() : globalSystems_(GlobalSystems()), previous_(currentRuntime) {
    currentRuntime = this;
    Time::Reset();
}

Runtime::~Runtime() {
    // Coroutine frames go first, while the objects their locals may refer to still exist.
    for (auto& rc : coroutines_)
        if (rc->handle) rc->handle.destroy();
    coroutines_.clear();
    invokes_.clear();
    // Roots first; each takes its children along.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* go = objects_[i].get(); go && !go->destroying_ && !go->transform().parent())
            DestroyObjectNow(*go);
    // Catches what the first pass left, such as an object that a callback created under a parent
    // already being destroyed.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* go = objects_[i].get(); go && !go->destroying_) DestroyObjectNow(*go);
    graveyard_.clear();
    objects_.clear();
    // Restored last, because the OnDestroy callbacks above may still ask for Current().
    currentRuntime = previous_;
}

Runtime& Runtime::Current() {
    if (!currentRuntime) throw std::logic_error("No engine runtime is running");
    return *currentRuntime;
}

bool Runtime::HasCurrent() {
    return currentRuntime != nullptr;
}

void Runtime::AddSystem(EngineSystem* system) {
    systems_.push_back(system);
}
void Runtime::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

namespace {
std::vector<EngineSystem*>& GlobalSystems() {
    static std::vector<EngineSystem*> systems;
    return systems;
}
}  // namespace

void Runtime::AddGlobalSystem(EngineSystem* system) {
    // A system added twice would otherwise be called twice in each phase.
    if (std::find(GlobalSystems().begin(), GlobalSystems().end(), system) == GlobalSystems().end())
        GlobalSystems().push_back(system);
}
void Runtime::RemoveGlobalSystem(EngineSystem* system) {
    std::erase(GlobalSystems(), system);
}

template <class F>
void Runtime::ForEachSystem(F&& call) {
    // Indexed, and the size read every time: a call may add a system.
    auto& globals = globalSystems_;
    // Global systems go before those added to this runtime, in every phase.
    for (std::size_t i = 0; i < globals.size(); ++i) call(*globals[i]);
    for (std::size_t i = 0; i < systems_.size(); ++i) call(*systems_[i]);
}

// ---- the frame --------------------------------------------------------------------------------

namespace {

// The clock is read only while someone shows the numbers: headless, a step is far too short for
// its reads not to count.
struct StepTimer {
    bool on;
    std::chrono::steady_clock::time_point Start() const {
        return on ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    }
    double MillisecondsSince(std::chrono::steady_clock::time_point start) const {
        if (!on) return 0.0;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

}  // namespace

void Runtime::Step() {
    // Measured for the overlay only: real time never reaches the simulation.
    FrameStats& stats = FrameStats::Current();
    // The switch is copied once, so a step that began untimed stays untimed even if the overlay is
    // turned on midway.
    const StepTimer timer{stats.timed};
    const auto stepStart = timer.Start();
    // Time, clock and input move on before scene loading, whose Awake calls may already read them.
    Time::BeginFrame(frameSeconds_);
    Clock::Tick(frameSeconds_);
    Input::BeginFrame(static_cast<float>(frameSeconds_));

    // 1. Scene loads requested earlier.
    LoadPendingScenes();
    ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });

    // 2. Fixed steps on scaled time.
    if (!pendingStart_.empty()) FlushStarts();
    const auto physicsStart = timer.Start();
    // Time left over carries into the next frame. If the fixed step were 0.02 and the frame 0.05,
    // the loop would run twice and keep 0.01.
    fixedAccumulator_ += static_cast<double>(Time::deltaTime());
    // The tolerance keeps a sum that falls short only by rounding from pushing a fixed step into
    // the next frame.
    while (fixedAccumulator_ + Time::kDueTolerance >= Time::kFixedDeltaTime) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        Time::SetInFixedStep(true);
        RunPhase<0>();
        ForEachSystem([](EngineSystem& s) { s.FixedStep(Time::kFixedDeltaTime); });
        Time::SetInFixedStep(false);
    }
    // A step let through by the tolerance can leave a tiny negative remainder, which is dropped
    // here so that it does not build up.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
    stats.physicsMs = timer.MillisecondsSince(physicsStart);

    // 3. Update.
    const auto updateStart = timer.Start();
    // Flushed again because scripts in the fixed steps may have enabled new components, whose
    // Start must come before their first Update.
    if (!pendingStart_.empty()) FlushStarts();
    RunPhase<1>();

    // 4. Delayed calls, then coroutines.
    if (!invokes_.empty()) RunDueInvokes();
    if (!coroutines_.empty()) ResumeCoroutines(false);

    // 5. LateUpdate.
    RunPhase<2>();
    stats.updateMs = timer.MillisecondsSince(updateStart);

    // 6. Rendering.
    ForEachSystem([](EngineSystem& s) { s.Render(); });

    // 7. End of frame.
    if (!coroutines_.empty()) ResumeCoroutines(true);
    if (!deferredDestroys_.empty() || !timedDestroys_.empty()) RunDeferredDestroys();
    ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
    // Memory is released only here, after the last system call, so a component that destroyed
    // itself inside its own callback could still return from it.
    graveyard_.clear();
    CompactObjects();
    // The only place where finished coroutines leave the list; the resume passes index into it and
    // rely on entries not moving.
    if (!coroutines_.empty()) SweepCoroutines();
    PlayerPrefs::CommitFrame();
    stats.stepMs = timer.MillisecondsSince(stepStart);
}

void Runtime::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void Runtime::RunFor(double seconds) {
    // Counts unscaled time, so the loop ends even if the game's time scale is zero. The tolerance
    // avoids one extra frame when the sum of steps falls just short.
    double end = Time::unscaledTimeAsDouble() + seconds - Time::kDueTolerance;
    while (Time::unscaledTimeAsDouble() < end) Step();
}

void Runtime::FlushStarts() {
    while (!pendingStart_.empty()) {
        // The queue is taken away as a batch because a Start may enable further components; those
        // land in the emptied queue and are started by the next round of the outer loop.
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& life : batch) {
            auto* c = static_cast<Component*>(life->target);
            if (!c) continue;
            // Cleared before the live test, so a component disabled before its Start can be queued
            // again when it is next enabled.
            c->startQueued_ = false;
            if (!c->live_ || c->started_) continue;
            c->started_ = true;
            GuardedCall(*c, "Start", [&] { c->Start(); });
            // If Start disabled its own component, it does not join the phase lists now; since
            // started_ is set, the next activation registers it directly.
            if (c->live_) RegisterPhases(*c);
        }
    }
}

template <int Phase>
void Runtime::RunPhase() {
    static constexpr const char* kNames[] = {"FixedUpdate", "Update", "LateUpdate"};
    auto& list = phaseLists_[Phase];
    // Components enabled during the walk join at the end and wait for the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // An empty slot belongs to a component that was disabled or destroyed since the last
        // compaction.
        if (!c) continue;
        // A plain virtual call: a member pointer would cost a test of its kind on every call.
        GuardedCall(*c, kNames[Phase], [&] {
            if constexpr (Phase == 0)
                c->FixedUpdate();
            else if constexpr (Phase == 1)
                c->Update();
            else
                c->LateUpdate();
        });
    }
    // Compaction waits for the end of the walk, since moving entries earlier would make the loop
    // skip some.
    if (phaseHoles_[Phase]) CompactPhases();
}

// Bits 0, 1 and 2 of phases_ stand for FixedUpdate, Update and LateUpdate, so a value of 6 joins
// the last two lists. A slot of 0 or more means the component is already listed, which makes a
// repeated call harmless.
void Runtime::RegisterPhases(Component& c) {
    for (int p = 0; p < 3; ++p) {
        if (!(c.phases_ & (1u << p)) || c.phaseSlot_[p] >= 0) continue;
        c.phaseSlot_[p] = static_cast<int>(phaseLists_[p].size());
        phaseLists_[p].push_back(&c);
    }
}

// Leaves a null in place of the component instead of erasing it, so a RunPhase walk in progress
// keeps its indices.
void Runtime::UnregisterPhases(Component& c) {
    for (int p = 0; p < 3; ++p) {
        if (c.phaseSlot_[p] < 0) continue;
        phaseLists_[p][static_cast<std::size_t>(c.phaseSlot_[p])] = nullptr;
        c.phaseSlot_[p] = -1;
        phaseHoles_[p] = true;
    }
}

// Closes the gaps and keeps the call order: [A, null, B] becomes [A, B], and B's slot changes from
// 2 to 1.
void Runtime::CompactPhases() {
    for (int p = 0; p < 3; ++p) {
        if (!phaseHoles_[p]) continue;
        auto& list = phaseLists_[p];
        std::size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->phaseSlot_[p] = static_cast<int>(out);
            list[out++] = c;
        }
        list.resize(out);
        phaseHoles_[p] = false;
    }
}

// ---- objects ----------------------------------------------------------------------------------

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // The transform is wired by hand instead of through Attach, and so it is the first entry in
    // components_ and exists before other components are added.
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = go;
    transform->type_ = &transform->GetType();
    go->transform_ = transform.get();
    go->components_.push_back(std::move(transform));
    go->sceneId_ = sceneCounter_;
    // The index into objects_, by which DestroyObjectNow finds the owning pointer; CompactObjects
    // must renumber it when entries move.
    go->slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        // A child takes on its parent's active state and scene id, so one created under a
        // persistent object is persistent too.
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
        go->sceneId_ = parent->gameObject().sceneId_;
    }
    // During a build the object is only queued; EndBuild wakes it once the whole tree is there.
    if (buildDepth_ > 0) {
        go->awakePending_ = true;
        pendingAwake_.push_back(go->Life());
    }
    return go;
}

// Outside a build, on an active object, Awake and OnEnable run before this returns. On an object
// still pending, EndBuild does it; on an inactive one, activation does.
void Runtime::Attach(GameObject& go, std::unique_ptr<Component> component, unsigned char phases) {
    Component& c = *component;
    c.gameObject_ = &go;
    c.type_ = &c.GetType();
    c.phases_ = phases;
    go.components_.push_back(std::move(component));
    if (!go.awakePending_ && go.activeInHierarchy_) ActivateComponent(c);
}

void Runtime::EndBuild() {
    // Only the outermost build wakes objects, so a template built inside another waits for the
    // whole tree.
    if (--buildDepth_ > 0) return;
    // Awakening may build templates of its own; those join the end of the list.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        auto* go = static_cast<GameObject*>(pendingAwake_[i]->target);
        // A template built by an Awake ends at depth zero and so runs this loop itself from the
        // front, waking whatever is still pending and clearing the list. The flag keeps an object
        // from being taken twice, and the emptied list ends the outer walk.
        if (!go || !go->awakePending_) continue;
        go->awakePending_ = false;
        // An inactive object is no longer pending, but its Awake waits until SetHierarchyActive
        // first turns it on.
        if (!go->activeInHierarchy_) continue;
        for (auto& ref : Snapshot(*go))
            if (Component* c = ref.get(); c && go->activeInHierarchy_) ActivateComponent(*c);
    }
    pendingAwake_.clear();
}

// Awake runs once, even for a disabled component, provided its object is active. OnEnable and a
// place in the start queue follow only if the component is enabled.
void Runtime::ActivateComponent(Component& c) {
    if (c.destroying_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        GuardedCall(c, "Awake", [&] { c.Awake(); });
    }
    // Tested after Awake because that call may have destroyed or disabled the component,
    // deactivated its object, or already brought it live through a nested activation.
    if (c.destroying_ || !c.enabled_ || c.live_ || !c.gameObject_->activeInHierarchy_) return;
    c.live_ = true;
    GuardedCall(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.live_) return;
    // A component that has started rejoins its phases at once; a new one waits for FlushStarts.
    // startQueued_ prevents a second entry when it is disabled and enabled again before that.
    if (c.started_) {
        RegisterPhases(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(c.Life());
    }
}

void Runtime::DeactivateComponent(Component& c) {
    if (!c.live_) return;
    // Cleared before OnDisable, so a nested deactivation from that callback returns at once.
    c.live_ = false;
    UnregisterPhases(c);
    GuardedCall(c, "OnDisable", [&] { c.OnDisable(); });
}

void Runtime::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // While the object waits to wake only the flag changes; EndBuild reads it when it activates
    // the components.
    if (c.gameObject_->awakePending_) return;
    if (enabled) {
        if (c.gameObject_->activeInHierarchy_) ActivateComponent(c);
    } else {
        DeactivateComponent(c);
    }
}

void Runtime::SetObjectActive(GameObject& go, bool active) {
    go.activeSelf_ = active;
    Transform* parent = go.transform_->parent_;
    // An object set active under an inactive parent remembers activeSelf_ but gets no callbacks
    // until the parent is activated.
    bool inHierarchy = active && (!parent || parent->gameObject().activeInHierarchy_);
    if (inHierarchy != go.activeInHierarchy_) SetHierarchyActive(go, inHierarchy);
}

void Runtime::SetHierarchyActive(GameObject& go, bool active) {
    go.activeInHierarchy_ = active;
    bool callbacks = !go.awakePending_ && !go.destroying_;
    if (callbacks) {
        for (auto& ref : Snapshot(go)) {
            Component* c = ref.get();
            // If a callback switched the object back, the nested call has dealt with its
            // components, so the rest of this walk is skipped.
            if (!c || go.activeInHierarchy_ != active) continue;
            if (active) {
                ActivateComponent(*c);
            } else {
                // Coroutines stop when the object goes inactive; disabling just the component,
                // through SetComponentEnabled, leaves them running.
                StopCoroutines(*c, std::nullopt);
                DeactivateComponent(*c);
            }
        }
    }
    if (go.activeInHierarchy_ != active) return;  // a callback changed it again
    // A copy, because callbacks on the children may reparent or destroy them and change the
    // original list.
    std::vector<Transform*> children = go.transform_->children_;
    for (Transform* child : children) {
        GameObject& cg = child->gameObject();
        if (child->IsDestroyed()) continue;
        // A child whose own flag is off stays inactive, and its subtree is not visited.
        bool childActive = active && cg.activeSelf_;
        if (childActive != cg.activeInHierarchy_) SetHierarchyActive(cg, childActive);
    }
}

// Without a positive delay the object goes at the end of the current frame. Repeated requests do
// no harm, since the later ones find the life already cleared.
void Runtime::RequestDestroy(Object& object, double delaySeconds) {
    if (object.IsDestroyed()) return;
    if (delaySeconds > 0.0) {
        timedDestroys_.emplace(Time::timeAsDouble() + delaySeconds, object.Life());
        return;
    }
    deferredDestroys_.push_back(object.Life());
}

void Runtime::DestroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A Transform cannot be destroyed on its own; destroy its object " + c->name());
            return;
        }
        DestroyComponentNow(*c, true);
    }
}

// Children go first, then the object's components, then its link to the parent. References to the
// object itself read as null only after those callbacks have run.
void Runtime::DestroyObjectNow(GameObject& go) {
    if (go.destroying_) return;
    go.destroying_ = true;
    // Each child detaches itself from this list while it is destroyed, so the loop needs a copy.
    std::vector<Transform*> children = go.transform_->children_;
    for (Transform* child : children) DestroyObjectNow(child->gameObject());
    // Passing false leaves the components in the list being walked; they are freed together with
    // the object.
    for (auto& c : go.components_) DestroyComponentNow(*c, false);
    go.transform_->DetachFromParent();
    go.MarkObjectDestroyed();
    objectHoles_ = true;
    // Moving the pointer out leaves a null slot, so walks by index stay valid until CompactObjects
    // closes it.
    graveyard_.push_back(std::move(objects_[go.slot_]));
}

void Runtime::DestroyComponentNow(Component& c, bool removeFromOwner) {
    if (c.destroying_) return;
    c.destroying_ = true;
    StopCoroutines(c, std::nullopt);
    DeactivateComponent(c);
    // A component that never had Awake gets no OnDestroy either.
    if (c.awoken_) GuardedCall(c, "OnDestroy", [&] { c.OnDestroy(); });
    // Comes after OnDestroy, so delayed calls scheduled from inside that callback are removed too.
    CancelInvokes(c, std::nullopt);
    c.MarkDestroyed();
    if (!removeFromOwner) return;
    auto& list = c.gameObject_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            // The component may be the one whose method is now running, so it is kept alive in the
            // graveyard instead of being freed here.
            graveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
}

void Runtime::RunDeferredDestroys() {
    double now = Time::timeAsDouble() + Time::kDueTolerance;
    while (!timedDestroys_.empty() && timedDestroys_.begin()->first <= now) {
        deferredDestroys_.push_back(timedDestroys_.begin()->second);
        timedDestroys_.erase(timedDestroys_.begin());
    }
    // An OnDestroy may request more destroys; the outer loop carries those out in the same frame.
    while (!deferredDestroys_.empty()) {
        auto batch = std::move(deferredDestroys_);
        deferredDestroys_.clear();
        // The life is already cleared if an earlier entry destroyed this target, for example as a
        // child of another object.
        for (auto& life : batch)
            if (Object* target = life->target) DestroyNow(*target);
    }
}

void Runtime::CompactObjects() {
    if (!objectHoles_) return;
    std::erase_if(objects_, [](const auto& slot) { return !slot; });
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    objectHoles_ = false;
}

std::vector<GameObject*> Runtime::Objects() const {
    std::vector<GameObject*> all;
    ForEachObject([&](GameObject& go) { all.push_back(&go); });
    return all;
}

Component* Runtime::FindComponent(const TypeInfo& type, bool includeInactive) const {
    Component* found = nullptr;
    ForEachObject([&](GameObject& go) {
        // The walk is not cut short, so once something is found the later visits just return and
        // the first match is kept.
        if (found || (!includeInactive && !go.activeInHierarchy())) return;
        found = go.GetComponent(type);
    });
    return found;
}

void Runtime::MarkPersistent(GameObject& go) {
    if (go.transform_->parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects; " + go.name + " is a child");
        return;
    }
    // Marks the whole subtree with an explicit stack instead of recursion.
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->sceneId_ = kPersistentScene;
        for (Transform* child : g->transform_->children_) stack.push_back(&child->gameObject());
    }
}

// ---- delayed calls ----------------------------------------------------------------------------

void Runtime::ScheduleInvoke(Component& target, std::string_view method, double delay, double rate) {
    // The name is checked when the call is scheduled, so a wrong one is reported here and not when
    // the call falls due.
    if (!target.GetType().FindMethod(method)) {
        Log::Error("Trying to Invoke method: " + target.GetType().name + "." + std::string(method) +
                   " couldn't be called.");
        return;
    }
    // A rate of zero or less means a single call, so only positive rates below the shortest repeat
    // are refused.
    if (rate > 0.0 && !(rate >= kMinRepeatInterval)) {
        Log::Error("InvokeRepeating of " + target.GetType().name + "." + std::string(method) + " on '" +
                   target.name() + "' every " + FormatFloat(static_cast<float>(rate)) +
                   " s is refused: the shortest repeat is " +
                   FormatFloat(static_cast<float>(kMinRepeatInterval)) + " s");
        return;
    }
    double due = Time::timeAsDouble() + std::max(0.0, delay);
    // The running number breaks ties: calls due at the same moment run in the order they were
    // scheduled.
    invokes_.emplace(InvokeKey{due, invokeOrder_++},
                     InvokeEntry{target.Life(), &target, std::string(method), rate});
}

void Runtime::CancelInvokes(const Component& target, std::optional<std::string_view> method) {
    std::erase_if(invokes_, [&](const auto& entry) {
        return entry.second.target == &target && (!method || entry.second.method == *method);
    });
}

bool Runtime::HasInvoke(const Component& target, std::optional<std::string_view> method) const {
    for (const auto& [key, entry] : invokes_)
        if (entry.target == &target && entry.life->target && (!method || entry.method == *method))
            return true;
    return false;
}

void Runtime::RunDueInvokes() {
    const double now = Time::timeAsDouble() + Time::kDueTolerance;
    while (!invokes_.empty() && invokes_.begin()->first.first <= now) {
        // The entry is taken out of the map before its method runs, as that method may add or
        // cancel delayed calls.
        auto node = invokes_.extract(invokes_.begin());
        InvokeEntry& entry = node.mapped();
        if (!entry.life->target) continue;
        if (entry.rate > 0.0) {
            const long long frame = Time::frameCount();
            // The count starts anew each frame, so the catch-up limit applies to one repetition
            // within one frame.
            if (entry.frame != frame) {
                entry.frame = frame;
                entry.callsThisFrame = 0;
            }
            if (++entry.callsThisFrame > kMaxRepeatCatchUp) {
                // Behind by more than a frame can make up: the owed calls are dropped and the
                // repetition goes on from the first due time after now, on its old beat.
                const double first = node.key().first;
                // With a first due time of 1.0, a rate of 0.25 and now at 2.1, the quotient 4.4 is
                // floored to 4, and five intervals on gives 2.25.
                double next = first + (std::floor((now - first) / entry.rate) + 1.0) * entry.rate;
                // Rounding could leave the result at or before now, which would make the entry due
                // again in this same loop.
                if (!(next > now)) next = now + entry.rate;
                if (!entry.reportedBehind)
                    Log::Warning("Repeating call " + entry.target->GetType().name + "." + entry.method +
                                 " on '" + entry.target->name() + "' fell due more than " +
                                 std::to_string(kMaxRepeatCatchUp) +
                                 " times in one frame; the calls past those are dropped");
                entry.reportedBehind = true;
                node.key() = InvokeKey{next, invokeOrder_++};
                invokes_.insert(std::move(node));
                continue;
            }
            // Reschedule before the call, so the call can cancel its own repetition.
            node.key() = InvokeKey{node.key().first + entry.rate, invokeOrder_++};
            // Copied out because the method may cancel its own repetition, which erases the entry.
            Component* target = entry.target;
            std::string method = entry.method;
            invokes_.insert(std::move(node));
            CallMethod(*target, method);
        } else {
            CallMethod(*entry.target, entry.method);
        }
    }
}

// ---- coroutines -------------------------------------------------------------------------------

CoroutineId Runtime::StartCoroutine(Component& owner, Coroutine coroutine, std::string name) {
    // An id of 0 means that nothing was started.
    if (!coroutine) return 0;
    if (owner.IsDestroyed() || !owner.gameObject().activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner.name() +
                   "' is inactive!");
        return 0;
    }
    auto rc = std::make_unique<RunningCoroutine>();
    rc->id = nextCoroutineId_++;
    rc->owner = &owner;
    rc->ownerLife = owner.Life();
    rc->name = std::move(name);
    rc->handle = coroutine.Release();
    // The vector may grow while the coroutine runs, but this reference stays valid because each
    // record has its own heap allocation.
    RunningCoroutine& ref = *rc;
    coroutines_.push_back(std::move(rc));
    CoroutineId id = ref.id;
    Resume(ref);  // runs to its first wait at once
    return id;
}

void Runtime::Resume(RunningCoroutine& rc) {
    // Clears the old wait, so the body's next suspension sets a new one from a blank state.
    rc.handle.promise().wait = CoroutineWait{};
    rc.running = true;
    rc.handle.resume();
    rc.running = false;
    if (rc.handle.done()) rc.stopped = true;
    // A coroutine cannot be destroyed while its body runs, so one that stopped itself is released
    // here, after control has come back, just like one that finished.
    if (rc.stopped && rc.handle) {
        rc.handle.destroy();
        rc.handle = {};
    }
}

void Runtime::ResumeCoroutines(bool endOfFrame) {
    const double now = Time::timeAsDouble() + Time::kDueTolerance;
    const long long frame = Time::frameCount();
    // Coroutines started during this pass have already run to their first wait and are left for a
    // later pass.
    const std::size_t count = coroutines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningCoroutine& rc = *coroutines_[i];
        if (rc.stopped || !rc.handle) continue;
        if (!rc.ownerLife->target) {
            StopCoroutine(rc.id);
            continue;
        }
        const CoroutineWait& wait = rc.handle.promise().wait;
        bool due = false;
        switch (wait.kind) {
            case CoroutineWait::Kind::EndOfFrame:
                due = endOfFrame;
                break;
            case CoroutineWait::Kind::NextFrame:
                // A wait with afterFrame 10 is first due in frame 11, so it cannot resume twice
                // within one frame.
                due = !endOfFrame && frame > wait.afterFrame;
                break;
            case CoroutineWait::Kind::Seconds:
                due = !endOfFrame && wait.resumeAt <= now;
                break;
            case CoroutineWait::Kind::Until:
                due = !endOfFrame && wait.condition();
                break;
            case CoroutineWait::Kind::None:
                // A suspension that set no wait is resumed by the next ordinary pass.
                due = !endOfFrame;
                break;
        }
        if (due) Resume(rc);
    }
}

void Runtime::StopCoroutine(CoroutineId id) {
    for (auto& rc : coroutines_) {
        if (rc->id != id || rc->stopped) continue;
        rc->stopped = true;
        // A coroutine that stops itself is destroyed once it has suspended.
        if (!rc->running && rc->handle) {
            rc->handle.destroy();
            rc->handle = {};
        }
    }
}

// Stopped records stay in the list until SweepCoroutines, so this may be called from inside a
// resume pass. With no name given, it stops all of the owner's coroutines.
void Runtime::StopCoroutines(const Component& owner, std::optional<std::string_view> name) {
    for (auto& rc : coroutines_)
        if (rc->owner == &owner && !rc->stopped && (!name || rc->name == *name)) StopCoroutine(rc->id);
}

void Runtime::SweepCoroutines() {
    std::erase_if(coroutines_, [](const auto& rc) { return rc->stopped && !rc->handle; });
}

std::size_t Runtime::RunningCoroutineCount() const {
    std::size_t n = 0;
    for (const auto& rc : coroutines_)
        if (!rc->stopped) ++n;
    return n;
}

// ---- scenes -----------------------------------------------------------------------------------

bool Runtime::RequestSceneLoad(std::string_view name) {
    if (!SceneManager::Exists(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    // Loading waits for the start of the next step; a second request before then replaces the
    // first.
    pendingScene_ = std::string(name);
    return true;
}

std::shared_ptr<AsyncOperation> Runtime::RequestSceneLoadAsync(std::string_view name) {
    const SceneDefinition* def = SceneManager::Find(name);
    if (!def) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = def->name;
    // At least one step, and enough for one asset per step: two assets with prepareFrames 5 give
    // five steps, the last three of which load nothing.
    op->stepsTotal_ = std::max<int>({1, def->prepareFrames, static_cast<int>(def->assets.size())});
    asyncLoads_.push_back(op);
    return op;
}

void Runtime::LoadPendingScenes() {
    if (pendingScene_) {
        std::string name = std::move(*pendingScene_);
        // Cleared before the build, so a scene load requested by the new scene's Awake is kept for
        // the next step.
        pendingScene_.reset();
        BuildScene(name);
    }
    // Asynchronous loads are prepared one at a time, in the order they were started.
    if (asyncLoads_.empty()) return;
    auto op = asyncLoads_.front();
    const SceneDefinition* def = SceneManager::Find(op->scene_);
    if (op->stepsDone_ < op->stepsTotal_) {
        if (def && static_cast<std::size_t>(op->stepsDone_) < def->assets.size())
            Resources::Load(def->assets[static_cast<std::size_t>(op->stepsDone_)]);
        ++op->stepsDone_;
        // Computed in double so whole percentages (0.6, not 0.5999999) survive the float.
        op->progress_ = static_cast<float>(0.9 * op->stepsDone_ / op->stepsTotal_);
        return;
    }
    // Only the front of the queue is looked at, so a load held back here also holds up those
    // started after it.
    if (!op->allowSceneActivation) return;
    asyncLoads_.erase(asyncLoads_.begin());
    BuildScene(op->scene_);
    op->progress_ = 1.0f;
    op->done_ = true;
}

void Runtime::BuildScene(const std::string& name) {
    const SceneDefinition* def = SceneManager::Find(name);
    if (!def) {
        Log::Error("Scene '" + name + "' is no longer registered");
        return;
    }
    ForEachSystem([](EngineSystem& s) { s.SceneUnloading(); });
    // A scene change is a natural save point: what the old scene committed goes to disk now.
    PlayerPrefs::RequestSync();
    // The roots are gathered first, as Refs, because destroying one may destroy others through its
    // callbacks.
    std::vector<Ref<GameObject>> old;
    ForEachObject([&](GameObject& go) {
        if (go.sceneId_ != kPersistentScene && !go.transform().parent()) old.emplace_back(&go);
    });
    for (auto& ref : old)
        if (GameObject* go = ref.get()) DestroyObjectNow(*go);
    // Objects created from here on carry a new scene id.
    ++sceneCounter_;
    activeScene_ = def->name;
    // The whole scene is one build, so no Awake runs until each object it creates is in place.
    BeginBuild();
    try {
        def->build();
    } catch (const std::exception& e) {
        Log::Error("Exception while building scene " + name + ": " + e.what());
    }
    // Runs even after an exception, so the build depth is balanced and the objects made before the
    // failure still wake.
    EndBuild();
    // Listeners are told after Awake and OnEnable; the Start calls follow later in the same step.
    SceneManager::NotifyLoaded(activeScene_);
}

}  // namespace engine
