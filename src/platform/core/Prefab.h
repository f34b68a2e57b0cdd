#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/FieldCodec.h"
#include "platform/services/Math.h"

namespace engine {

class GameObject;
class Transform;

// A template: a factory that builds a fresh object tree and returns its root. Templates
// registered by name can be named in fields and content files.
class Prefab {
public:
    Prefab() = default;
    Prefab(std::string name, std::function<GameObject*()> build)
        : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(build_); }

    static void Register(const Prefab& prefab);
    static const Prefab* Find(std::string_view name);

private:
    friend GameObject* Instantiate(const Prefab&, Transform*);
    std::string name_;
    std::function<GameObject*()> build_;
};

// Builds the template under `parent`; its objects wake once the whole tree exists.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

template <>
struct FieldCodec<Prefab> {
    static std::string ToText(const Prefab& p) { return p ? p.name() : "null"; }
    static bool FromText(std::string_view text, Prefab& out);
};

}  // namespace engine
