#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/Math.h"

namespace engine {

// Position, rotation and scale relative to the parent; every game object has exactly one.
class Transform : public Component {
    ENGINE_COMPONENT(Transform, Component)
public:
    const Vector3& localPosition() const { return localPosition_; }  // in the parent's space (m, unscaled)
    void SetLocalPosition(const Vector3& position);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    // Goes up whenever the local position, rotation or scale changes bits, or the parent changes;
    // lets a watcher see with one compare that nothing moved. Drawn from one process-wide count,
    // so a transform made where a destroyed one lived never repeats its versions.
    std::uint32_t version() const { return version_; }
    // Goes up with every version change of a transform that was ever watched (see MarkWatched): a
    // watcher that finds it unchanged knows that none of the transforms it watches moved.
    static std::uint64_t watchedChanges() { return watchedChanges_; }
    void MarkWatched() const { watched_ = true; }

    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale when worldPositionStays is set.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // A direct child by name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 lossyScale() const;
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void Translate(const Vector3& delta);
    void Rotate(const Vector3& eulerDegrees);

private:
    friend class GameObject;
    friend class Runtime;
    void DetachFromParent();
    void MarkChanged() {
        version_ = NextVersion();
        if (watched_) ++watchedChanges_;
    }

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    static std::uint32_t NextVersion();
    std::uint32_t version_ = NextVersion();
    mutable bool watched_ = false;  // once set, stays set
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    static inline std::uint64_t watchedChanges_ = 0;
};

}  // namespace engine
