#pragma once
// Private to the PhysicsWorld*.cpp files: how the Bullet objects lead back to the components, and
// the Bullet world with our own step. Nothing outside this folder's world code includes it.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hitch::platform {

namespace physics_detail {

inline const ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

// Colliders are identified by their shapes' user pointers where the object alone cannot tell
// (children of a body's compound).
inline Collider* ColliderOfShape(const btCollisionShape* s) {
    return s ? static_cast<Collider*>(s->getUserPointer()) : nullptr;
}

inline Collider* ColliderAt(const btCollisionObject* o, int index) {
    const ObjectInfo* info = InfoOf(o);
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape && shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (index >= 0 && index < compound->getNumChildShapes())
            return ColliderOfShape(compound->getChildShape(index));
        if (compound->getNumChildShapes() > 0) return ColliderOfShape(compound->getChildShape(0));
    }
    return nullptr;
}

/// Bullet's hook for each new contact point: smooths mesh edges and combines the materials.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                  const btCollisionObjectWrapper* w1, int part1, int index1);

}  // namespace physics_detail

class HitchDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    HitchDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                       btCollisionConfiguration* c, PhysicsWorld* owner)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}
    void saveKinematicState(btScalar dt) override { owner_->PrepareKinematicBodies(dt); }
    void solveConstraints(btContactSolverInfo& info) override {
        owner_->CapturePreSolve();
        btDiscreteDynamicsWorld::solveConstraints(info);
    }
    // Bullet sweeps only convex bodies; ours are compounds, so fast ones are swept here: the body's
    // inner sphere goes from the old to the new place and the motion stops where it first hits.
    void integrateTransforms(btScalar dt) override;
    const btAlignedObjectArray<btPersistentManifold*>& PredictiveManifolds() const {
        return m_predictiveManifolds;
    }

private:
    struct Sweep {
        btRigidBody* body;
        btTransform from, to;
    };
    PhysicsWorld* owner_;
    std::vector<Sweep> sweeps_;
};

}  // namespace hitch::platform
