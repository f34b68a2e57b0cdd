/*
 * Holds two process-wide tables, scene definitions by name and numbered load listeners, which
 * outlast any one Runtime. Load requests and the active scene name are forwarded to the current
 * Runtime; NotifyLoaded then passes a scene's name to the listeners.
 */
#include "platform/core/SceneManager.h"

#include <map>

#include "platform/core/Runtime.h"

namespace engine {
namespace {

std::map<std::string, SceneDefinition, std::less<>>& Scenes() {
    // Built on first call, so registering from another file's static initializer works;
    // std::less<> allows string_view lookups without a temporary string.
    static std::map<std::string, SceneDefinition, std::less<>> scenes;
    return scenes;
}

std::vector<std::pair<int, std::function<void(const std::string&)>>>& LoadedListeners() {
    static std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners;
    return listeners;
}

}  // namespace

void SceneManager::Register(SceneDefinition definition) {
    std::string name = definition.name;
    // Registering a name again replaces its definition in place.
    Scenes()[name] = std::move(definition);
}

std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> names;
    for (const auto& [name, definition] : Scenes()) names.push_back(name);
    return names;
}

void SceneManager::Register(std::string name, SceneBuilder build) {
    SceneDefinition def;
    def.name = name;
    def.build = std::move(build);
    Register(std::move(def));
}

bool SceneManager::Exists(std::string_view name) {
    return !name.empty() && Scenes().contains(name);
}

const SceneDefinition* SceneManager::Find(std::string_view name) {
    auto it = Scenes().find(name);
    // The pointer survives later registrations, since map nodes don't move.
    return it == Scenes().end() ? nullptr : &it->second;
}

bool SceneManager::LoadScene(std::string_view name) {
    return Runtime::Current().RequestSceneLoad(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Runtime::Current().RequestSceneLoadAsync(name);
}

const std::string& SceneManager::GetActiveSceneName() {
    return Runtime::Current().activeSceneName();
}

int SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    static int nextId = 1;
    LoadedListeners().emplace_back(nextId, std::move(listener));
    // Ids start at 1 and aren't reused after removal.
    return nextId++;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    std::erase_if(LoadedListeners(), [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::NotifyLoaded(const std::string& name) {
    // Iterates over a copy so listeners may add or remove entries; one removed mid-round is still
    // called.
    auto listeners = LoadedListeners();
    for (auto& [id, listener] : listeners) listener(name);
}

}  // namespace engine
