/*
 * Stores position, rotation and scale relative to the parent and works out world values by walking
 * up the parent chain on each call, so no world value is cached. World setters convert into the
 * parent's space and end in the local setters, which take a new version only when bits change.
 * Each link is held twice, as parent_ in the child and as an entry in the parent's children_, and
 * both must change together. Moving a parent leaves its children's versions alone, so whoever
 * watches a world pose has to look at the ancestors too.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace engine {

ENGINE_REFLECT(Transform) {
    b.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
    b.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}

namespace {

// Stores `value` in `field`; true when the bits differ, so writing the same value again is no change.
template <class T>
bool Store(T& field, const T& value) {
    // Comparing bits rather than values means rewriting the same NaN is no change, while going
    // from 0.0 to -0.0 is one.
    if (std::memcmp(&field, &value, sizeof(T)) == 0) return false;
    field = value;
    return true;
}

// Spinning parts turn by the same angles frame after frame (the same rate times the same frame
// length): the last few turns are kept with the rotations they make, which are the same bits.
Quaternion TurnFromEuler(const Vector3& degrees) {
    struct Kept {
        bool used = false;
        Vector3 degrees{0.0f};
        Quaternion turn{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // Shared by all transforms. The two entries are overwritten in turn, so a third set of angles
    // pushes out the one stored longest ago.
    static Kept kept[2];
    static int next = 0;
    for (const Kept& k : kept)
        if (k.used && std::memcmp(&k.degrees, &degrees, sizeof degrees) == 0) return k.turn;
    const Quaternion turn = QuaternionFromEuler(degrees);
    kept[next] = Kept{true, degrees, turn};
    next = 1 - next;
    return turn;
}

}  // namespace

std::uint32_t Transform::NextVersion() {
    static std::uint32_t count = 0;
    // The first version handed out is 1.
    return ++count;
}

void Transform::SetLocalPosition(const Vector3& position) {
    if (Store(localPosition_, position)) MarkChanged();
}
void Transform::SetLocalRotation(const Quaternion& rotation) {
    if (Store(localRotation_, rotation)) MarkChanged();
}
void Transform::SetLocalScale(const Vector3& scale) {
    if (Store(localScale_, scale)) MarkChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make every walk up the parent chain endless, so it is refused before anything
    // is changed.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("Cannot make " + name() + " a child of its own descendant " + parent->name());
        return;
    }
    // Read before detaching, because these values come from the old parent chain.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    // DetachFromParent marks a change only if there was a parent. This call covers a former root,
    // and the case where the local values stay as they are but the world pose does not.
    MarkChanged();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        // These setters convert through parent_, so they must run after the new parent is in
        // place.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        Vector3 scale = localScale_;
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. A zero parent axis
        // gives 0 instead of a division by zero.
        for (int i = 0; i < 3; ++i) scale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
        SetLocalScale(scale);
    }
    // Activity follows the new parent.
    gameObject().SetActive(gameObject().activeSelf());
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Erasing this way keeps the remaining siblings in their order.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    MarkChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child index " + std::to_string(index) + " out of bounds on " + name());
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    // A root has no sibling list and reports 0.
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts positions after this transform is taken out. With children A, B, C, moving
    // A to 2 gives B, C, A; 5 is clamped to 2 and does the same, and -1 becomes 0, the front.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// Walks down one path part at a time; "a/b" looks for "a" here, then for "b" below it. The first
// living child with the name is followed without backtracking, so a second "a" that holds the "b"
// is not tried. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (!child->IsDestroyed() && child->name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then offset. Without rotation, x = 1 at scale 2 and position 5 gives 7
    // in the parent's space, and the parent takes it from there.
    Vector3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes TransformPoint in reverse order: the outermost parent first, then this transform's
    // offset, rotation and scale. An axis scaled to zero cannot be undone and gives 0.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = glm::inverse(localRotation_) * (p - localPosition_);
    // Most scales are exactly one, where the division would give the same bits.
    for (int i = 0; i < 3; ++i)
        if (localScale_[i] != 1.0f) p[i] = localScale_[i] != 0.0f ? p[i] / localScale_[i] : 0.0f;
    return p;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    // Normalising keeps rounding errors from building up over repeated conversions.
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

Vector3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotations between the levels, so it is only approximate
    // when a turned child sits under an unevenly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::localEulerAngles() const {
    return EulerFromQuaternion(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(QuaternionFromEuler(degrees));
}
Vector3 Transform::eulerAngles() const {
    return EulerFromQuaternion(rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(QuaternionFromEuler(degrees));
}

Vector3 Transform::forward() const {
    return rotation() * Vector3(0.0f, 0.0f, 1.0f);
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1.0f, 0.0f, 0.0f);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0.0f, 1.0f, 0.0f);
}

void Transform::Translate(const Vector3& delta) {
    // The delta runs along this transform's own axes but is not scaled, so its length is in world
    // units.
    SetPosition(position() + rotation() * delta);
}

void Transform::Rotate(const Vector3& eulerDegrees) {
    // Multiplying on the right turns about the transform's own axes, not the parent's.
    SetLocalRotation(glm::normalize(localRotation_ * TurnFromEuler(eulerDegrees)));
}

}  // namespace engine
