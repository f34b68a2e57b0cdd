#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace engine {

// An engine service that takes part in the frame: physics, the web layer, rendering.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*seconds*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void SceneUnloading() {}
};

// Owns the loaded objects and runs the frame. One is current at a time; the static facades
// (GameObject::Find, SceneManager, Destroy, ...) act on it.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // One frame of frameSeconds() unscaled time, in the engine's fixed frame order.
    void Step();
    void RunFrames(int frames);
    // Whole frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds);
    double frameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // Services that live for the process (the web layer, the simulated ad networks) take part
    // in the frames of every runtime.
    static void AddGlobalSystem(EngineSystem* system);
    static void RemoveGlobalSystem(EngineSystem* system);

    // Live objects in creation order (destroyed ones are skipped).
    std::vector<GameObject*> Objects() const;
    template <class F>
    void ForEachObject(F&& visit) const {
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (GameObject* go = objects_[i].get(); go && !go->IsDestroyed()) visit(*go);
    }
    Component* FindComponent(const TypeInfo& type, bool includeInactive) const;

    // Engine side of the object API.
    GameObject* CreateObject(std::string name, Transform* parent);
    void Attach(GameObject& go, std::unique_ptr<Component> component, unsigned char phases);
    void SetObjectActive(GameObject& go, bool active);
    void SetComponentEnabled(Component& c, bool enabled);
    void RequestDestroy(Object& object, double delaySeconds);
    void DestroyNow(Object& object);
    void MarkPersistent(GameObject& go);
    // Template builds defer Awake/OnEnable until the outermost build ends.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // Delayed calls. A repeating call faster than kMinRepeatInterval seconds (scaled) is refused:
    // it would cost more than it could ever show. One that falls behind (a long frame, a fast
    // time scale) makes up at most kMaxRepeatCatchUp calls in a frame and drops the rest.
    static constexpr double kMinRepeatInterval = 1e-3;  // s of scaled time
    static constexpr int kMaxRepeatCatchUp = 1000;
    void ScheduleInvoke(Component& target, std::string_view method, double delay, double rate);
    void CancelInvokes(const Component& target, std::optional<std::string_view> method);
    bool HasInvoke(const Component& target, std::optional<std::string_view> method) const;

    // Coroutines.
    CoroutineId StartCoroutine(Component& owner, Coroutine coroutine, std::string name);
    void StopCoroutines(const Component& owner, std::optional<std::string_view> name);
    void StopCoroutine(CoroutineId id);
    std::size_t RunningCoroutineCount() const;

    // Scenes.
    bool RequestSceneLoad(std::string_view name);
    std::shared_ptr<AsyncOperation> RequestSceneLoadAsync(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    // A load asked for and not yet carried out, or an asynchronous one still running.
    bool sceneLoadPending() const { return pendingScene_.has_value() || !asyncLoads_.empty(); }

private:
    struct InvokeEntry {
        std::shared_ptr<ObjectLife> life;
        Component* target;
        std::string method;
        double rate;  // s between calls; < 0: a single call
        // Catch-up accounting of a repeating call: the frame it last ran in and its calls there.
        long long frame = -1;
        int callsThisFrame = 0;
        bool reportedBehind = false;
    };
    using InvokeKey = std::pair<double, unsigned long long>;  // due time, order of scheduling

    struct RunningCoroutine {
        CoroutineId id;
        Component* owner;
        std::shared_ptr<ObjectLife> ownerLife;
        std::string name;
        Coroutine::Handle handle;
        bool running = false;
        bool stopped = false;
    };

    template <class F>
    void ForEachSystem(F&& call);
    void LoadPendingScenes();
    void BuildScene(const std::string& name);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void SetHierarchyActive(GameObject& go, bool active);
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c, bool removeFromOwner);
    void FlushStarts();
    template <int Phase>
    void RunPhase();
    void RegisterPhases(Component& c);
    void UnregisterPhases(Component& c);
    void CompactPhases();
    void RunDueInvokes();
    void ResumeCoroutines(bool endOfFrame);
    void Resume(RunningCoroutine& rc);
    void SweepCoroutines();
    void RunDeferredDestroys();
    void CompactObjects();

    double frameSeconds_ = 1.0 / 60.0;  // s of unscaled time a frame lasts
    double fixedAccumulator_ = 0.0;
    std::vector<EngineSystem*>& globalSystems_;  // the process-wide list, held to skip its lookup
    std::vector<EngineSystem*> systems_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    bool objectHoles_ = false;

    std::vector<Component*> phaseLists_[3];
    bool phaseHoles_[3] = {false, false, false};
    std::vector<std::shared_ptr<ObjectLife>> pendingStart_;
    int buildDepth_ = 0;
    std::vector<std::shared_ptr<ObjectLife>> pendingAwake_;

    std::multimap<InvokeKey, InvokeEntry> invokes_;
    unsigned long long invokeOrder_ = 0;

    std::vector<std::unique_ptr<RunningCoroutine>> coroutines_;
    CoroutineId nextCoroutineId_ = 1;

    std::vector<std::shared_ptr<ObjectLife>> deferredDestroys_;
    std::multimap<double, std::shared_ptr<ObjectLife>> timedDestroys_;

    std::optional<std::string> pendingScene_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    std::string activeScene_;
    int sceneCounter_ = 0;

    Runtime* previous_ = nullptr;
};

template <class T>
T* FindObjectOfType(bool includeInactive) {
    return static_cast<T*>(Runtime::Current().FindComponent(T::StaticType(), includeInactive));
}

}  // namespace engine
