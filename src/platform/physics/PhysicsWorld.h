#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsState.h"

namespace engine {
class Collider;
class Joint;
class Rigidbody;
}  // namespace engine

namespace engine::physics {

// The one Bullet world of the process. It takes part in every runtime's frames and steps once
// per fixed step. It only holds what enabled physics components put in it, so it is empty when
// a runtime starts; when it has emptied, the next entry gets a fresh Bullet world, so every run
// starts from the same state.
//
// Engine packages that drive Bullet themselves (the raycast vehicle) use dynamicsWorld() and
// NativeBody(); nothing else outside this folder needs Bullet's headers.
class PhysicsWorld final : public EngineSystem {
public:
    static PhysicsWorld& Get();

    // Pending additions are brought into the world first. Do not keep the reference past the
    // bodies you use it with: the Bullet world is made anew once it has emptied.
    btDiscreteDynamicsWorld& dynamicsWorld();
    // The body's Bullet object (its origin is the centre of mass); null while it is not in the world.
    btRigidBody* NativeBody(Rigidbody& body);
    // The collider a Bullet object (and, for a body made a compound, the child index) stands for.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    Rigidbody* BodyOf(const btCollisionObject* object) const;
    unsigned generation() const { return generation_; }
    long long stepCount() const { return steps_; }
    bool empty() const { return bodies_.empty() && colliders_.empty() && joints_.empty(); }

    struct RayHit {
        const btCollisionObject* object = nullptr;
        Collider* collider = nullptr;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 0, 0};
        float distance = 0.0f;  // m
    };
    // Hits along a ray (direction of unit length), nearest first; only the nearest unless `all`.
    // Safe to call from inside the step (a vehicle's wheel rays).
    std::vector<RayHit> RayTest(const btVector3& origin, const btVector3& direction, float maxDistance,
                                bool hitTriggers, bool all);

    // Brings components added or removed since the last step into the world.
    void Flush();
    void FixedStep(float seconds) override;

    // Component side: enabled components enter, disabled or destroyed ones leave at once.
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    // A collider in the world had one of its settings changed from code.
    void ColliderSettingChanged() { colliderSettingChanged_ = true; }

private:
    PhysicsWorld();
    struct ContactReport;
    struct JointBreak;
    enum class Touch { Trigger, Collision };

    // The world and its step (PhysicsWorld.cpp).
    void CreateBulletWorld();
    void PrepareForEntry();
    void ApplyGravity();
    void PrepareBody(Rigidbody& rb, float seconds);
    void WriteBack();

    // Bodies and colliders (PhysicsWorldBodies.cpp).
    void Sync(bool stepping);
    void UpdateBodySettings(Rigidbody& rb);
    void ApplyBodyGravity(Rigidbody& rb);
    void ApplyActivation(Rigidbody& rb);
    void RebuildBody(Rigidbody& rb);
    bool CollidersSettled(bool bodyMoved) const;
    void UpdateCollider(Collider& c, bool stepping, bool checkSettings);
    void Place(Collider& c, Rigidbody* owner);
    void Unplace(Collider& c);
    void PlaceStandalone(Collider& c);
    void WakeOverlapping(const btCollisionObject& object);
    Rigidbody* FindOwner(const Collider& c) const;

    // Joints (PhysicsWorldJoints.cpp).
    void UpdateJoint(Joint& j);
    void CreateConstraint(Joint& j, Rigidbody& own, Rigidbody* connected);
    void RemoveConstraint(Joint& j);
    void ApplyBreakForce(Joint& j);
    std::vector<JointBreak> CollectBrokenJoints();
    void DispatchJointBreaks(const std::vector<JointBreak>& breaks);

    // Contacts and triggers (PhysicsWorldContacts.cpp).
    void CollectContacts(std::vector<ContactReport>& triggers, std::vector<ContactReport>& contacts);
    void DispatchEnters(const std::vector<ContactReport>& reports, Touch touch);

    // Members in construction order; the Bullet world goes first when they are released.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    unsigned generation_ = 0;
    bool used_ = false;
    bool stepping_ = false;  // inside Bullet's step: nothing may change the world's make-up
    long long steps_ = 0;
    Vector3 appliedGravity_{0.0f};
    bool warnedGravity_ = false;

    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;
    bool structureDirty_ = false;
    bool colliderSettingChanged_ = false;  // since the last step's look at every collider
    // Triggers riding on a body: they follow it, so the step looks at them even when nothing else
    // changed.
    std::vector<Collider*> riders_;
    std::vector<Collider*> ridersVisited_;  // scratch, reused every step
    // Transform::watchedChanges() just after the last write-back; while it stands, no collider
    // other than a rider can have been moved since then.
    std::uint64_t settledChanges_ = 0;
    bool settled_ = false;
    unsigned long long nextColliderId_ = 1;
    // Shapes of colliders that left a body, kept until the body's compound is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;

    // Bodies by depth below the root, parents first, for the write-back; made again only when
    // bodies come or go or one of them (or an object above it) is moved or reparented from code.
    std::vector<std::pair<int, Rigidbody*>> writeOrder_;
    bool writeOrderStale_ = true;
    std::vector<Rigidbody*> written_;  // scratch, reused every step

    // Collider pairs (by id) touching after the previous step; sorted.
    std::vector<std::pair<unsigned long long, unsigned long long>> previousTriggers_;
    std::vector<std::pair<unsigned long long, unsigned long long>> previousContacts_;
    // The same contact pairs in the order the step listed them (by manifold). That order mostly
    // holds from step to step: a pair found at its old place needs no search, and an unchanged
    // list no sort.
    std::vector<std::pair<unsigned long long, unsigned long long>> previousContactOrder_;
    // This step's pairs while they are collected; kept so their room is not asked for again.
    std::vector<std::pair<unsigned long long, unsigned long long>> currentTriggers_;
    std::vector<std::pair<unsigned long long, unsigned long long>> currentContacts_;
};

}  // namespace engine::physics
