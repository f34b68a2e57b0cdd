#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class Runtime;

// A named, tagged node of a scene: a transform plus components.
class GameObject final : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    const std::string& ObjectName() const override { return name; }

    // Creates an object in the current scene (under `parent` when given). During a scene or
    // template build, Awake and OnEnable wait until the build is complete.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() const { return *transform_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
        auto owned = std::make_unique<T>();
        T* component = owned.get();
        Attach(std::move(owned), PhasesOf<T>());
        return component;
    }
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticType()));
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        ForEachComponent<T>([&](T* c) { found.push_back(c); });
        return found;
    }
    // GetComponents without the list, for lookups made every step; `visit` must not add or
    // destroy components.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const {
        const TypeInfo& type = T::StaticType();
        for (const auto& c : components_)
            if (!c->IsDestroyed() && c->attachedType().IsA(type)) visit(static_cast<T*>(c.get()));
    }
    // Depth first, this object included; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
    }
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Component*> found;
        CollectInChildren(T::StaticType(), includeInactive, found);
        std::vector<T*> typed;
        for (auto* c : found) typed.push_back(static_cast<T*>(c));
        return typed;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the method on every component that has it; no receiver is fine.
    void SendMessage(std::string_view method, std::optional<std::string> argument = std::nullopt);

    // Active objects only: by name, or by a path "a/b/c" (c under b under a, anywhere in the
    // hierarchy; "/a/b/c" when a must be a root).
    static GameObject* Find(std::string_view nameOrPath);
    // An active object first, else an inactive one (tools and tests read inactive state).
    static GameObject* FindIncludingInactive(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    int sceneId() const { return sceneId_; }

private:
    friend class Runtime;
    friend class Component;
    friend class Transform;
    explicit GameObject(std::string objectName);

    void Attach(std::unique_ptr<Component> component, unsigned char phases);
    void CollectInChildren(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const;
    void MarkObjectDestroyed() { MarkDestroyed(); }

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool awakePending_ = false;
    bool destroying_ = false;
    int sceneId_ = 0;
    std::size_t slot_ = 0;  // index in the runtime's object list
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
TypeInfo BuildType(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo info;
    info.name = name;
    if constexpr (requires { typename T::Super; }) info.base = &T::Super::StaticType();
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T> && !std::is_same_v<T, Transform>)
        info.addTo = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    TypeBuilder<T> builder(info);
    describe(builder);
    return info;
}

// Deferred to the end of the frame; Immediate acts at once (memory is released at frame end,
// so a caller further up the stack is never left with a dangling object).
void Destroy(Object* object);
void Destroy(Object* object, float delaySeconds);
void DestroyImmediate(Object* object);
// Marks a root object (and its children) to survive scene changes.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace engine
