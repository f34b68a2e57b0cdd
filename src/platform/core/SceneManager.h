#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Coroutine.h"

namespace engine {

// Builds a scene's objects with GameObject::Create; Awake and OnEnable run once it returns.
using SceneBuilder = std::function<void()>;

struct SceneDefinition {
    std::string name;
    SceneBuilder build;
    // Resources read while an asynchronous load prepares the scene, one per frame.
    std::vector<std::string> assets;
    // The least number of frames preparation takes, for the assets the builder makes itself.
    int prepareFrames = 8;
};

// A running asynchronous scene load. Progress runs 0..0.9 while the scene is prepared, rests at
// 0.9 until activation is allowed, then the scene replaces the current one and it is done.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }

private:
    friend class Runtime;
    std::string scene_;
    int stepsDone_ = 0;
    int stepsTotal_ = 1;
    float progress_ = 0.0f;
    bool done_ = false;
};

inline WaitUntil operator co_await(std::shared_ptr<AsyncOperation> op) {
    return WaitUntil{[op] { return !op || op->isDone(); }};
}

class SceneManager {
public:
    // The registry is process-wide: scenes are registered once at start-up.
    static void Register(SceneDefinition definition);
    static void Register(std::string name, SceneBuilder build);
    static bool Exists(std::string_view name);
    static const SceneDefinition* Find(std::string_view name);
    // Every registered name, in alphabetical order.
    static std::vector<std::string> Names();

    // Takes effect at the start of the next frame. An unknown or empty name is a logged failed
    // load (false) and the current scene stays.
    static bool LoadScene(std::string_view name);
    // Null for an unknown or empty name (logged); the current scene stays.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static const std::string& GetActiveSceneName();

    // Called after each scene is built and awake.
    static int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
    static void RemoveSceneLoadedListener(int id);

    // Engine side.
    static void NotifyLoaded(const std::string& name);
};

}  // namespace engine
