/*
 * Turns a shared mesh into a Bullet shape and finds the nearest point on it. A convex collider
 * copies the scaled vertices into a hull of its own; otherwise the shape is a thin scaling wrapper
 * around the mesh's shared tree and depends on the mesh staying alive. Changing the mesh or the
 * convex flag marks the shape dirty for a rebuild. Nearest-point queries split the same way, with
 * a GJK distance for hulls and a growing box search over triangles for the rest.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/CollisionMeshData.h"
#include "platform/physics/PhysicsWorld.h"

namespace hitch::platform {

namespace {

MeshCollider::MeshResolver& Resolver() {
    // Created on first use, so it can be set or read during static initialization in any order.
    static MeshCollider::MeshResolver resolver;
    return resolver;
}

// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    btVector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    btVector3 bp = p - b;
    float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab. For a = (0,0,0), b = (2,0,0), c = (0,0,2) and p = (0.5,1,-1), d1 = 1 and
    // d3 = -3, so the point lies 1/4 along ab at (0.5,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    btVector3 cp = p - c;
    float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The point projects inside the face; va, vb and vc are the unnormalized weights of a, b and
    // c.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

struct NearestTriangle : btTriangleCallback {
    btVector3 p;
    btVector3 best;
    // Doubles as the "nothing found" mark that ClosestPointOnSurface tests for. The best result
    // carries over between passes.
    float bestDistance2 = 1e30f;
    void processTriangle(btVector3* t, int, int) override {
        btVector3 q = ClosestOnTriangle(p, t[0], t[1], t[2]);
        float d2 = (q - p).length2();
        if (d2 < bestDistance2) {
            bestDistance2 = d2;
            best = q;
        }
    }
};

}  // namespace

// mesh_ is released before the base destructor runs, so removal cannot be left to the base class.
MeshCollider::~MeshCollider() {
    // Leave the world while the mesh (which the shape points into) still exists.
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->Forget(*this);
        w->Unregister(*this);
    }
}

void MeshCollider::SetMeshResolver(MeshResolver resolver) {
    Resolver() = std::move(resolver);
}
const MeshCollider::MeshResolver& MeshCollider::GetMeshResolver() {
    return Resolver();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    MarkShapeDirty();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 s) {
    if (!mesh_ || mesh_->Vertices().empty()) return nullptr;
    btVector3 scale(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, so it is done once after the last point
        // instead of for each one.
        for (Vector3 v : mesh_->Vertices()) hull->addPoint(ToBt(v) * scale, false);
        hull->recalcLocalAabb();
        hull->setMargin(0.005f);  // the margin lies outside a hull: keep it thin
        return hull;
    }
    CollisionMesh::BulletData& data = mesh_->Bullet();
    if (!data.shape) return nullptr;
    // The scale lives in the wrapper, so colliders of different sizes can share one unscaled tree.
    return std::make_unique<btScaledBvhTriangleMeshShape>(data.shape.get(), scale);
}

Vector3 MeshCollider::ClosestPointOnSurface(Vector3 local) const {
    const btCollisionShape* shape = Shape();
    if (!shape || !shape->isConcave()) return local;
    auto* concave = static_cast<const btConcaveShape*>(shape);
    btVector3 mn, mx;
    concave->getAabb(btTransform::getIdentity(), mn, mx);
    float span = (mx - mn).length() + 1.0f;
    NearestTriangle nearest;
    nearest.p = ToBt(local);
    // Grow a box around the point until it holds a triangle; then one more pass at the found
    // distance catches nearer triangles outside the first box.
    btVector3 p = nearest.p;
    // The search is bounded: a mesh with a 10 m diagonal has span 11, so r doubles from 0.25 up to
    // 32. If that box still meets no triangle, the point is returned unchanged.
    for (float r = 0.25f; r < 4 * span; r *= 2) {
        btVector3 e(r, r, r);
        concave->processAllTriangles(&nearest, p - e, p + e);
        if (nearest.bestDistance2 < 1e29f) {
            float d = std::sqrt(nearest.bestDistance2);
            // A triangle met in a box corner can be up to 1.73 r away, while a nearer one may sit
            // just beyond a box face.
            if (d > r) {
                btVector3 e2(d, d, d);
                concave->processAllTriangles(&nearest, p - e2, p + e2);
            }
            return FromBt(nearest.best);
        }
    }
    return local;
}

Vector3 MeshCollider::ClosestPointInShape(Vector3 local) const {
    const btCollisionShape* shape = Shape();
    if (!shape) return local;
    if (!convex_) return ClosestPointOnSurface(local);
    btGjkEpaSolver2::sResults results;
    btScalar d = btGjkEpaSolver2::SignedDistance(ToBt(local), 0, static_cast<const btConvexShape*>(shape),
                                                 btTransform::getIdentity(), results);
    // Zero or negative means touching or inside, where the point is its own answer.
    if (d <= 0) return local;
    return FromBt(results.witnesses[0]);
}

float MeshCollider::Volume() const {
    // An open triangle surface encloses nothing, so it adds no share to a body's mass.
    if (!mesh_ || !convex_) return 0;
    Vector3 size = Vector3::Scale(mesh_->GetBounds().size(), BuiltScale());
    // A scaled box of 2 x 1 x 4 m counts as 4 m³; fabs covers negative scales.
    return std::fabs(size.x * size.y * size.z) * 0.5f;  // a hull fills about half its box
}

}  // namespace hitch::platform
