// The contacts of a step: the materials of each new point, the velocities before solving, the
// pairs gathered from the manifolds, and their enter/stay/exit callbacks diffed against the last step.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeName.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"

namespace hitch::platform {

using physics_detail::ColliderAt;
using physics_detail::ColliderOfShape;
using physics_detail::InfoOf;
using physics_detail::ObjectInfo;

namespace {

// The limit applies to new pairs only: a pair that touched in the last step stays touching at
// whatever gap its manifold still reports. A pair first seen at 0.008 is ignored, enters at 0.004,
// and then stays at 0.008, so jitter around the limit gives no string of enters and exits.
constexpr float kEnterDistance = 0.005f;  // a new contact must come this close (m)

// The order of the arguments does not matter: (7, 3) and (3, 7) both give 3 in the high half and 7
// in the low half. The cast must come before the shift, since shifting a 32-bit value by 32 is
// undefined.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// An object that is not a rigid body counts as standing still.
Vector3 LinearVelocityOf(const btCollisionObject* o) {
    if (const btRigidBody* b = btRigidBody::upcast(o)) return FromBt(b->getLinearVelocity());
    return {};
}

// An object without info counts as not awake. GatherContacts marks a pair as resting when neither
// side passes this test.
bool AwakeDynamic(const btCollisionObject* o, const ObjectInfo* info) {
    return info && info->dynamic && o->isActive();
}

// A child of a compound is found through its own shape's user pointer. A shape that names no
// collider, such as the temporary triangle Bullet builds for a mesh contact, falls back to the
// collider of the whole object, and then to the default material.
const PhysicMaterial& MaterialOf(const btCollisionObjectWrapper* w) {
    Collider* c = ColliderOfShape(w->getCollisionShape());
    if (!c) {
        const ObjectInfo* info = InfoOf(w->getCollisionObject());
        if (info) c = info->collider;
    }
    return c ? c->EffectiveMaterial() : PhysicMaterial::Default();
}

// Bullet's edge fix expects the mesh on the point's B side; a mesh on the A side is handled on a
// mirrored copy of the point.
void SmoothMeshEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                     const btCollisionObjectWrapper* w1, int part1, int index1) {
    // During the narrow phase Bullet wraps each mesh triangle in a shape of its own, so the shape
    // type tells which side is the mesh. A point with no triangle on either side is left as it
    // was.
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    } else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btManifoldPoint m = cp;
        std::swap(m.m_localPointA, m.m_localPointB);
        std::swap(m.m_positionWorldOnA, m.m_positionWorldOnB);
        // The normal is stored as pointing from B toward A, so exchanging the two sides must also
        // turn it round.
        m.m_normalWorldOnB = -m.m_normalWorldOnB;
        btAdjustInternalEdgeContacts(m, w0, w1, part0, index0);
        // The way back crosses the sides again: what the copy calls B is A in the real point. The
        // normal is negated a second time, so a point the edge fix left alone comes back
        // unchanged.
        cp.m_localPointA = m.m_localPointB;
        cp.m_localPointB = m.m_localPointA;
        cp.m_positionWorldOnA = m.m_positionWorldOnB;
        cp.m_positionWorldOnB = m.m_positionWorldOnA;
        cp.m_normalWorldOnB = -m.m_normalWorldOnB;
        cp.m_distance1 = m.m_distance1;
    }
}

}  // namespace

bool physics_detail::ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0,
                                  int index0, const btCollisionObjectWrapper* w1, int part1, int index1) {
    SmoothMeshEdges(cp, w0, part0, index0, w1, part1, index1);
    const PhysicMaterial& m0 = MaterialOf(w0);
    const PhysicMaterial& m1 = MaterialOf(w1);
    // Written on the point itself, because the values Bullet combines from the two objects cannot
    // tell the children of one compound apart.
    cp.m_combinedFriction = PhysicMaterial::Combine(m0.dynamicFriction, m1.dynamicFriction,
                                                    m0.frictionCombine, m1.frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(m0.bounciness, m1.bounciness, m0.bounceCombine, m1.bounceCombine);
    return true;
}

void PhysicsWorld::Forget(Collider& c) {
    // While callbacks run, records are only blanked: the event list points into them.
    auto drop = [&](std::vector<ContactPair>& pairs) {
        for (auto& p : pairs) {
            if (p.colliderA == &c) p.colliderA = nullptr;
            if (p.colliderB == &c) p.colliderB = nullptr;
        }
        if (dispatching_) return;
        // Only trigger records are erased. A solid record is keyed by the two objects, not by
        // their colliders, so it stays with a blank side: if the bodies still touch through
        // another child, WasTouching finds it and no second Enter is sent. If they part,
        // DiffAndDispatch skips the Exit because of the blank.
        pairs.erase(
            std::remove_if(pairs.begin(), pairs.end(),
                           [](const ContactPair& p) { return p.trigger && (!p.colliderA || !p.colliderB); }),
            pairs.end());
    };
    drop(previous_);
    drop(current_);
    auto it = std::find(dirtyColliders_.begin(), dirtyColliders_.end(), &c);
    if (it != dirtyColliders_.end()) dirtyColliders_.erase(it);
    // The flag has to agree with the list, so it is cleared together with the entry.
    c.queued_ = false;
}

// Unlike the collider version, this drops solid and trigger records alike once they name the body,
// so no Exit follows for them. During dispatch both colliders are blanked instead, which
// DiffAndDispatch and Deliver read as a dead record.
void PhysicsWorld::Forget(Rigidbody& b) {
    auto drop = [&](std::vector<ContactPair>& pairs) {
        if (dispatching_) {
            for (auto& p : pairs)
                if (p.bodyA == &b || p.bodyB == &b) p.colliderA = p.colliderB = nullptr;
            return;
        }
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                   [&](const ContactPair& p) { return p.bodyA == &b || p.bodyB == &b; }),
                    pairs.end());
    };
    drop(previous_);
    drop(current_);
    auto it = std::find(dirtyBodies_.begin(), dirtyBodies_.end(), &b);
    if (it != dirtyBodies_.end()) dirtyBodies_.erase(it);
    b.queued_ = false;
    std::vector<ConfigurableJoint*> joints;  // RemoveJoint edits b.joints_
    joints.swap(b.joints_);
    for (ConfigurableJoint* j : joints) {
        // A joint built with this body on either side is taken down here. A joint that is still
        // registered is queued in both cases, whether or not it had been built.
        if (j->builtA_ == &b || j->builtB_ == &b) RemoveJoint(*j);
        if (j->registered_) Queue(*j);
    }
}

// Runs just before Bullet's solver, while the bodies still have their approach speed; afterwards
// the solver has already changed it. The entries are appended in manifold order, and
// GatherContacts sorts them by key before looking one up.
void PhysicsWorld::CapturePreSolve() {
    auto capture = [this](btPersistentManifold* m) {
        if (m->getNumContacts() == 0) return;
        const ObjectInfo* a = InfoOf(m->getBody0());
        const ObjectInfo* b = InfoOf(m->getBody1());
        if (!a || !b || a->trigger || b->trigger) return;
        Vector3 va = LinearVelocityOf(m->getBody0()), vb = LinearVelocityOf(m->getBody1());
        bool aFirst = a->serial < b->serial;
        // The stored value is the velocity of the higher serial relative to the lower, whichever
        // of them Bullet calls body0. If serial 3 moves at 2 along x and serial 7 stands still,
        // both orders store -2 along x. GatherContacts puts the lower serial on side A, so the
        // sign fits its records.
        preSolve_.push_back({PairKey(a->serial, b->serial), aFirst ? vb - va : va - vb});
    };
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) capture(dispatcher_->getManifoldByIndexInternal(i));
    const auto& predictive = world_->PredictiveManifolds();
    for (int i = 0; i < predictive.size(); ++i) capture(predictive[i]);
}

// A binary search, so previous_ must be sorted by key with the solid record before the trigger
// one. It is, because current_ is built from sorted items and then swapped in, and Forget either
// blanks records in place or erases them without reordering.
bool PhysicsWorld::WasTouching(uint64_t key, bool trigger) const {
    auto it = std::lower_bound(previous_.begin(), previous_.end(), std::make_pair(key, trigger),
                               [](const ContactPair& p, const std::pair<uint64_t, bool>& k) {
                                   return p.key != k.first ? p.key < k.first : p.trigger < k.second;
                               });
    return it != previous_.end() && it->key == key && it->trigger == trigger;
}

// Works in three passes: turn manifolds into items, sort the items so those of one pair are
// neighbours, then fold each run into one ContactPair. Needs previous_ from the last step for the
// touching test, and preSolve_ for the velocities.
void PhysicsWorld::GatherContacts() {
    items_.clear();
    auto add = [this](btPersistentManifold* m, bool predictive) {
        int n = m->getNumContacts();
        if (n == 0) return;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const ObjectInfo* a = InfoOf(o0);
        const ObjectInfo* b = InfoOf(o1);
        if (!a || !b) return;
        // Trigger pairs are made per contact point and keyed by collider serials, so two children
        // of one body entering the same trigger give two pairs. Solid pairs are keyed by the
        // objects' serials, so all children of two bodies share one.
        if (a->trigger || b->trigger) {
            if (predictive) return;
            for (int i = 0; i < n; ++i) {
                const btManifoldPoint& p = m->getContactPoint(i);
                Collider* c0 = ColliderAt(o0, p.m_index0);
                Collider* c1 = ColliderAt(o1, p.m_index1);
                if (!c0 || !c1 || c0->IsDestroyed() || c1->IsDestroyed()) continue;
                // Side A is the lower serial in every record. The flag remembers that Bullet's
                // body0 is then side B, which later decides the sign of normals and the order of
                // colliders.
                bool swapped = c0->info_.serial > c1->info_.serial;
                items_.push_back({PairKey(c0->info_.serial, c1->info_.serial), true, false, m, i,
                                  swapped ? c1 : c0, swapped ? c0 : c1, swapped, p.getDistance()});
            }
            return;
        }
        float minDistance = 1e30f;
        bool impact = false;
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& p = m->getContactPoint(i);
            minDistance = std::min(minDistance, p.getDistance());
            impact |= p.m_appliedImpulse > 0;
        }
        // A predictive manifold is made ahead of the motion, so its points may still be apart. It
        // counts only if the solver had to push on at least one of them.
        if (predictive && !impact) return;
        // The first point only decides which colliders stand for the pair as a whole; each
        // ContactPoint later looks up its own.
        const btManifoldPoint& p0 = m->getContactPoint(0);
        Collider* c0 = ColliderAt(o0, p0.m_index0);
        Collider* c1 = ColliderAt(o1, p0.m_index1);
        if (!c0 || !c1 || c0->IsDestroyed() || c1->IsDestroyed()) return;
        bool swapped = a->serial > b->serial;
        // The -1 in place of a distance lets a predictive contact with an impulse pass the enter
        // test even though its measured gap may be wide. The other -1 means the item stands for
        // the whole manifold, not for one point.
        items_.push_back({PairKey(a->serial, b->serial), false, predictive, m, -1, swapped ? c1 : c0,
                          swapped ? c0 : c1, swapped, predictive ? -1.0f : minDistance});
    };
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) add(dispatcher_->getManifoldByIndexInternal(i), false);
    const auto& predictive = world_->PredictiveManifolds();
    for (int i = 0; i < predictive.size(); ++i) add(predictive[i], true);

    // The predictive flag comes last, so when a pair has both kinds of manifold the run starts
    // with an ordinary one, and that one supplies the pair's colliders.
    std::sort(items_.begin(), items_.end(), [](const Item& x, const Item& y) {
        if (x.key != y.key) return x.key < y.key;
        if (x.trigger != y.trigger) return x.trigger < y.trigger;
        return x.predictive < y.predictive;
    });
    std::sort(preSolve_.begin(), preSolve_.end(),
              [](const PreSolve& x, const PreSolve& y) { return x.key < y.key; });

    current_.clear();
    currentContacts_.clear();
    // Each round handles one run of equal key and kind. With keys 5, 5, 8 the first round covers
    // items 0 and 1 and the next starts at 2.
    for (size_t i = 0; i < items_.size();) {
        size_t end = i;
        float minDistance = 1e30f;
        while (end < items_.size() && items_[end].key == items_[i].key &&
               items_[end].trigger == items_[i].trigger) {
            minDistance = std::min(minDistance, items_[end].minDistance);
            ++end;
        }
        const Item& first = items_[i];
        // A new trigger pair needs real overlap, while a new solid pair may still have a small
        // gap: at 0.003 the solid pair enters and the trigger pair does not.
        bool touching =
            WasTouching(first.key, first.trigger) || minDistance <= (first.trigger ? 0.0f : kEnterDistance);
        if (!touching) {
            i = end;
            continue;
        }
        ContactPair pair;
        pair.key = first.key;
        pair.trigger = first.trigger;
        pair.colliderA = first.colliderA;
        pair.colliderB = first.colliderB;
        const btCollisionObject* objA =
            first.swapped ? first.manifold->getBody1() : first.manifold->getBody0();
        const btCollisionObject* objB =
            first.swapped ? first.manifold->getBody0() : first.manifold->getBody1();
        if (first.trigger) {
            pair.bodyA = pair.colliderA->body_;
            pair.bodyB = pair.colliderB->body_;
        } else {
            pair.bodyA = InfoOf(objA)->body;
            pair.bodyB = InfoOf(objB)->body;
        }
        // A resting pair is still recorded, which keeps it from looking like an exit; only its
        // Stay events are held back.
        pair.resting = !AwakeDynamic(objA, InfoOf(objA)) && !AwakeDynamic(objB, InfoOf(objB));
        // An index, not a pointer, because currentContacts_ keeps growing and may move its
        // elements.
        pair.firstContact = static_cast<int>(currentContacts_.size());
        if (!first.trigger) {
            for (size_t k = i; k < end; ++k) {
                const Item& it = items_[k];
                btPersistentManifold* m = it.manifold;
                for (int p = 0; p < m->getNumContacts(); ++p) {
                    const btManifoldPoint& mp = m->getContactPoint(p);
                    if (it.predictive && mp.m_appliedImpulse <= 0) continue;
                    // Bullet's normal points from body1 toward body0; ours from B toward A.
                    btVector3 n = it.swapped ? -mp.m_normalWorldOnB : mp.m_normalWorldOnB;
                    Collider* c0 = ColliderAt(m->getBody0(), mp.m_index0);
                    Collider* c1 = ColliderAt(m->getBody1(), mp.m_index1);
                    ContactPoint cp;
                    // The point reported is halfway between the two surfaces.
                    cp.point = FromBt((mp.m_positionWorldOnA + mp.m_positionWorldOnB) * 0.5f);
                    cp.normal = FromBt(n);
                    cp.separation = mp.getDistance();
                    cp.thisCollider = it.swapped ? c1 : c0;
                    cp.otherCollider = it.swapped ? c0 : c1;
                    currentContacts_.push_back(cp);
                    // Sums the normal impulses as they act on side A; friction is not part of it.
                    // Two points pushing 3 each along the same normal give 6.
                    pair.impulse += FromBt(n * mp.m_appliedImpulse);
                }
            }
            auto pre = std::lower_bound(preSolve_.begin(), preSolve_.end(), first.key,
                                        [](const PreSolve& p, uint64_t k) { return p.key < k; });
            if (pre != preSolve_.end() && pre->key == first.key)
                pair.relativeVelocity = pre->relativeVelocity;
            else
                pair.relativeVelocity = LinearVelocityOf(objB) - LinearVelocityOf(objA);
        }
        pair.contactCount = static_cast<int>(currentContacts_.size()) - pair.firstContact;
        current_.push_back(pair);
        i = end;
    }
}

// Walks the two sorted lists side by side. With current keys 3 and 5 and previous keys 5 and 9 it
// yields Enter for 3, Stay for 5 and Exit for 9. Events are collected first and delivered
// afterwards, so a callback cannot disturb the walk.
void PhysicsWorld::DiffAndDispatch() {
    events_.clear();
    auto less = [](const ContactPair& x, const ContactPair& y) {
        return x.key != y.key ? x.key < y.key : x.trigger < y.trigger;
    };
    size_t i = 0, k = 0;
    while (i < current_.size() || k < previous_.size()) {
        if (k >= previous_.size() || (i < current_.size() && less(current_[i], previous_[k]))) {
            events_.push_back({EventType::Enter, &current_[i], &currentContacts_});
            ++i;
        } else if (i >= current_.size() || less(previous_[k], current_[i])) {
            if (previous_[k].colliderA && previous_[k].colliderB)
                events_.push_back({EventType::Exit, &previous_[k], &previousContacts_});
            ++k;
        } else {
            if (!current_[i].resting) events_.push_back({EventType::Stay, &current_[i], &currentContacts_});
            ++i;
            ++k;
        }
    }
    // While this is set, Forget leaves both lists at their size, which keeps the pointers inside
    // events_ valid.
    dispatching_ = true;
    for (const Event& e : events_) Deliver(e);
    dispatching_ = false;
    // Swapped only after delivery, since the events point into both lists. The swap also hands the
    // old storage over for reuse in the next step.
    std::swap(previous_, current_);
    std::swap(previousContacts_, currentContacts_);
    current_.clear();
    currentContacts_.clear();
}

void PhysicsWorld::Deliver(const Event& e) {
    const ContactPair& p = *e.pair;
    // Checked at delivery and not when the event was made, because an earlier callback of the same
    // step may have destroyed or blanked one side.
    if (!p.colliderA || !p.colliderB || p.colliderA->IsDestroyed() || p.colliderB->IsDestroyed()) return;
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? p.colliderA : p.colliderB;
        Rigidbody* body = side == 0 ? p.bodyA : p.bodyB;
        receivers_.clear();
        // A collider that belongs to a body reports to the body's object, and one without a body
        // to its own. If the body is there but destroyed, neither branch adds a receiver.
        if (body && !body->IsDestroyed())
            receivers_.push_back(body->GetGameObject());
        else if (!body)
            receivers_.push_back(self->GetGameObject());
        // A trigger on a child object of a body also hears its own events.
        if (p.trigger && self->isTrigger_ && body && self->GetGameObject() != body->GetGameObject())
            receivers_.push_back(self->GetGameObject());
        for (GameObject* go : receivers_) DeliverToObject(go, e, side == 0);
    }
}

void PhysicsWorld::DeliverToObject(GameObject* receiver, const Event& e, bool sideA) {
    const ContactPair& p = *e.pair;
    Collider* other = sideA ? p.colliderB : p.colliderA;
    if (!receiver || receiver->IsDestroyed() || !receiver->ActiveInHierarchy()) return;
    std::span<const ContactPoint> contacts;
    // An Exit has no contacts left to show, so its span stays empty.
    if (e.type != EventType::Exit && p.contactCount > 0)
        contacts = std::span<const ContactPoint>(e.contacts->data() + p.firstContact, p.contactCount);
    Rigidbody* otherBody = sideA ? p.bodyB : p.bodyA;
    // The record is written from side A's view, so side B gets the velocity and impulse negated.
    // Either receiver thus sees the other's velocity minus its own.
    Collision collision(other, otherBody, sideA ? p.relativeVelocity : -p.relativeVelocity,
                        sideA ? p.impulse : -p.impulse, contacts, !sideA);
    // Index loop over the components there were when delivery began: a callback may add some
    // (a dispatcher), which hear from the next event on.
    const size_t count = receiver->Components().size();
    for (size_t i = 0; i < count && i < receiver->Components().size(); ++i) {
        // Asked again before each component, since the previous callback may have destroyed or
        // switched off the receiver.
        if (receiver->IsDestroyed() || !receiver->ActiveInHierarchy()) return;
        if (other->IsDestroyed()) return;
        Component* c = receiver->Components()[i].get();
        if (c->IsDestroyed()) continue;
        auto* listener = dynamic_cast<CollisionListener*>(c);
        if (!listener) continue;
        // Set just before each call so that the log can name the callback that threw. The
        // exception is caught per component, and the remaining ones still get the event.
        const char* what = "";
        try {
            if (p.trigger) {
                switch (e.type) {
                    case EventType::Enter:
                        what = "OnTriggerEnter";
                        listener->OnTriggerEnter(other);
                        break;
                    case EventType::Stay:
                        what = "OnTriggerStay";
                        listener->OnTriggerStay(other);
                        break;
                    case EventType::Exit:
                        what = "OnTriggerExit";
                        listener->OnTriggerExit(other);
                        break;
                }
            } else {
                switch (e.type) {
                    case EventType::Enter:
                        what = "OnCollisionEnter";
                        listener->OnCollisionEnter(collision);
                        break;
                    case EventType::Stay:
                        what = "OnCollisionStay";
                        listener->OnCollisionStay(collision);
                        break;
                    case EventType::Exit:
                        what = "OnCollisionExit";
                        listener->OnCollisionExit(collision);
                        break;
                }
            }
        } catch (const std::exception& ex) {
            Debug::LogException(ex,
                                DemangledName(typeid(*c)) + "." + what + " on '" + receiver->Name() + "'");
        } catch (...) {
            Debug::LogException(std::current_exception(),
                                DemangledName(typeid(*c)) + "." + what + " on '" + receiver->Name() + "'");
        }
    }
}

}  // namespace hitch::platform
