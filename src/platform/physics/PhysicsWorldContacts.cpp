// Contacts and triggers: the pairs that began touching in a step, collected from Bullet's
// manifolds, and their OnTriggerEnter and OnCollisionEnter calls.
#include <algorithm>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"

namespace engine::physics {

namespace {

// Whether a contact's child index tells which collider of the object it is on (see ColliderOf).
bool Indexed(const btCollisionObject& object) {
    return object.getUserIndex() == kUserBody && object.getCollisionShape()->isCompound();
}

}  // namespace

void PhysicsWorld::CollectContacts(std::vector<ContactReport>& triggers,
                                   std::vector<ContactReport>& contacts) {
    std::vector<PairKey>& currentTriggers = currentTriggers_;
    std::vector<PairKey>& currentContacts = currentContacts_;
    currentTriggers.clear();
    currentContacts.clear();
    // The points of a manifold mostly belong to one pair of colliders: what is made of a pair is
    // worked out once for a run of its points (its pair listed once, looked up once).
    struct Pair {
        Collider* c0 = nullptr;
        Collider* c1 = nullptr;
        bool reported = false;  // a new contact: its points are reported
        bool swap = false;
        PairKey key{};
    } pair;
    bool pairKnown = false;
    std::unordered_map<PairKey, std::size_t, PairKeyHash> newContacts;  // key → index in contacts

    auto velocityAt = [](const Collider& c, const btVector3& point) -> btVector3 {
        const Rigidbody* owner = c.state_->owner;
        if (!owner) return btVector3(0, 0, 0);
        const BodyState& s = *owner->state_;
        if (s.kinematic) return s.body->getVelocityInLocalPoint(point - s.body->getCenterOfMassPosition());
        return s.linearBefore + s.angularBefore.cross(point - s.centerBefore);
    };
    auto classify = [&](Collider* c0, Collider* c1) {
        pair = Pair{c0, c1};
        if (!c0 || !c1 || c0 == c1) return;
        const ColliderState& s0 = *c0->state_;
        const ColliderState& s1 = *c1->state_;
        if (s0.owner && s0.owner == s1.owner) return;
        const bool trigger = s0.isTrigger || s1.isTrigger;
        // As in the common engines: a trigger needs a body on one side, a contact a dynamic body.
        if (trigger) {
            if (!s0.owner && !s1.owner) return;
        } else {
            bool dynamic0 = s0.owner && !s0.owner->state_->kinematic;
            bool dynamic1 = s1.owner && !s1.owner->state_->kinematic;
            if (!dynamic0 && !dynamic1) return;
        }
        pair.swap = s1.id < s0.id;
        pair.key = pair.swap ? PairKey(s1.id, s0.id) : PairKey(s0.id, s1.id);
        if (trigger) {
            currentTriggers.push_back(pair.key);
            return;
        }
        const std::size_t at = currentContacts.size();
        currentContacts.push_back(pair.key);
        const bool atOldPlace = at < previousContactOrder_.size() && previousContactOrder_[at] == pair.key;
        pair.reported =
            !atOldPlace && !std::binary_search(previousContacts_.begin(), previousContacts_.end(), pair.key);
    };

    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(m);
        const int points = manifold.getNumContacts();
        if (points == 0) continue;
        // A child index only names another collider on a compound body. Between two objects that
        // are one collider each, every point is of the same pair: a pair that is not new needs
        // only its first point (most of these rest, or sleep, on the ground).
        const bool indexed0 = Indexed(*manifold.getBody0());
        const bool indexed1 = Indexed(*manifold.getBody1());
        int index0 = 0, index1 = 0;
        Collider* c0 = nullptr;
        Collider* c1 = nullptr;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            if (p == 0 || (indexed0 && point.m_index0 != index0))
                c0 = ColliderOf(manifold.getBody0(), index0 = point.m_index0);
            if (p == 0 || (indexed1 && point.m_index1 != index1))
                c1 = ColliderOf(manifold.getBody1(), index1 = point.m_index1);
            if (!pairKnown || c0 != pair.c0 || c1 != pair.c1) {
                classify(c0, c1);
                pairKnown = true;
            }
            if (!pair.reported) {
                if (!indexed0 && !indexed1) break;
                continue;
            }
            const bool swap = pair.swap;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            const PairKey& key = pair.key;
            // m_normalWorldOnB points from body 1 towards body 0.
            const btVector3 normalTowardsA = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            const btVector3 where = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            auto [it, inserted] = newContacts.emplace(key, contacts.size());
            if (inserted) {
                ContactReport report;
                report.key = key;
                report.a = Ref<Collider>(a);
                report.b = Ref<Collider>(b);
                report.relativeVelocityForA = FromBullet(velocityAt(*b, where) - velocityAt(*a, where));
                contacts.push_back(std::move(report));
            }
            ContactReport& report = contacts[it->second];
            report.points.push_back(ContactPoint{FromBullet(where), FromBullet(normalTowardsA),
                                                 point.getDistance(), Ref<Collider>(a), Ref<Collider>(b)});
            report.impulseOnA += FromBullet(normalTowardsA * point.getAppliedImpulse());
        }
    }

    std::sort(currentTriggers.begin(), currentTriggers.end());
    currentTriggers.erase(std::unique(currentTriggers.begin(), currentTriggers.end()), currentTriggers.end());
    for (const PairKey& key : currentTriggers) {
        if (std::binary_search(previousTriggers_.begin(), previousTriggers_.end(), key)) continue;
        ContactReport report;
        report.key = key;
        triggers.push_back(std::move(report));
    }
    previousTriggers_.swap(currentTriggers);
    if (currentContacts != previousContactOrder_) {
        previousContactOrder_ = currentContacts;
        std::sort(currentContacts.begin(), currentContacts.end());
        currentContacts.erase(std::unique(currentContacts.begin(), currentContacts.end()),
                              currentContacts.end());
        previousContacts_.swap(currentContacts);
    }

    // Trigger reports need their colliders: find them by id among the colliders in the world.
    if (!triggers.empty()) {
        std::unordered_map<unsigned long long, Collider*> byId;
        for (Collider* c : colliders_) byId.emplace(c->state_->id, c);
        for (ContactReport& r : triggers) {
            r.a = Ref<Collider>(byId[r.key.first]);
            r.b = Ref<Collider>(byId[r.key.second]);
        }
    }
    std::sort(contacts.begin(), contacts.end(), [](const auto& x, const auto& y) { return x.key < y.key; });
}

// Both colliders of a pair hear of it, the one with the smaller id first: the components of the
// collider's object, then those of its body's object when that is another one. Once a callback
// takes either collider out of the world, the pair is not reported any further.
void PhysicsWorld::DispatchEnters(const std::vector<ContactReport>& reports, Touch touch) {
    const char* what = touch == Touch::Trigger ? "OnTriggerEnter" : "OnCollisionEnter";
    for (const ContactReport& r : reports) {
        auto inWorld = [&r] {
            Collider* a = r.a.get();
            Collider* b = r.b.get();
            return a && b && a->state_ && a->state_->placed && b->state_ && b->state_->placed;
        };
        auto tell = [&](Collider& self, Collider& other, bool forA) {
            Collision collision;
            if (touch == Touch::Collision) {
                collision.collider = Ref<Collider>(&other);
                collision.rigidbody = Ref<Rigidbody>(other.state_->owner);
                collision.gameObject = Ref<GameObject>(&other.gameObject());
                collision.transform = Ref<Transform>(&other.transform());
                collision.relativeVelocity = forA ? r.relativeVelocityForA : -r.relativeVelocityForA;
                collision.impulse = forA ? r.impulseOnA : -r.impulseOnA;
                collision.contacts.reserve(r.points.size());
                for (const ContactPoint& p : r.points)
                    collision.contacts.push_back(ContactPoint{p.point, forA ? p.normal : -p.normal,
                                                              p.separation, Ref<Collider>(&self),
                                                              Ref<Collider>(&other)});
            }
            auto call = [&](Component& c) {
                if (touch == Touch::Trigger)
                    c.OnTriggerEnter(other);
                else
                    c.OnCollisionEnter(collision);
            };
            GameObject& go = self.gameObject();
            Deliver(go, what, call, inWorld);
            if (!inWorld()) return;
            Rigidbody* body = self.state_->owner;
            if (body && &body->gameObject() != &go) Deliver(body->gameObject(), what, call, inWorld);
        };
        if (!inWorld()) continue;
        tell(*r.a.get(), *r.b.get(), true);
        if (!inWorld()) continue;
        tell(*r.b.get(), *r.a.get(), false);
    }
}

}  // namespace engine::physics
