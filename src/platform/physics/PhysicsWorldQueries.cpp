// The queries: single and batched raycasts, and sphere overlaps.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"

namespace hitch::platform {

using physics_detail::ColliderOfShape;
using physics_detail::InfoOf;
using physics_detail::ObjectInfo;

namespace {

// Slab test of a segment against a box.
bool SegmentHitsBox(const btVector3& from, const btVector3& delta, const btVector3& mn, const btVector3& mx) {
    // The part of the segment still inside every slab tested so far, as fractions of its length.
    // From x = -2 with delta 4 against a box from -1 to 1 it shrinks to 0.25..0.75. An empty range
    // means a miss; merely touching a face counts as a hit.
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to the slab would divide by nearly zero. It is either within the slab
        // over its whole length or a miss.
        if (std::fabs(delta[i]) < 1e-12f) {
            if (from[i] < mn[i] || from[i] > mx[i]) return false;
            continue;
        }
        float inv = 1.0f / delta[i];
        float a = (mn[i] - from[i]) * inv, b = (mx[i] - from[i]) * inv;
        // Going in the negative direction the far face comes first, so the two fractions change
        // places.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// Appends to the list without clearing it, so the caller must set out and empty the list before
// the query.
struct CollectObjects : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// The same collecting for a ray query, which needs this other base because the broadphase reads
// the inverse direction, signs and length from it. Raycast must fill those before calling rayTest.
struct CollectRay : btBroadphaseRayCallback {
    std::vector<btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Closest hit of one ray; knows which collider the current narrow-phase call is about.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    // Bullet reports the object that was hit, which cannot tell the children of a compound apart.
    // RayAgainst therefore sets this and the basis before each narrow-phase call, and
    // addSingleResult copies it on a hit.
    Collider* current = nullptr;
    btMatrix3x3 basis;
    Collider* hitCollider = nullptr;
    btVector3 normal;
    int triangle = -1;
    // Keeps the mesh's own winding for a hit on the back of a triangle, which agrees with the
    // cross product RaycastBatch uses for its triangles.
    ClosestRay() { m_flags = btTriangleRaycastCallback::kF_KeepUnflippedNormal; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A hit at exactly the same fraction is accepted, so of two equal hits the later one wins.
        // The fraction returned lets Bullet skip whatever lies farther away.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hitCollider = current;
        return r.m_hitFraction;
    }
};

// Triangles of a mesh near a fan of rays, in world space: one tree query serves every ray.
struct CollectTriangles : btTriangleCallback {
    std::vector<PhysicsWorld::Triangle>* out;
    const btTransform* world;
    Collider* collider;
    void processTriangle(btVector3* t, int, int index) override {
        const btVector3 a = (*world) * t[0], b = (*world) * t[1], c = (*world) * t[2];
        // Stored as one corner and two edges, the form the triangle test in RaycastBatch works
        // with.
        out->push_back({a, b - a, c - a, index, collider});
    }
};

// The layer is a bit number: layer 3 is bit 8, which mask 12 contains and mask 4 does not. A
// collider without a game object matches no mask.
bool LayerInMask(const Collider* c, int mask) {
    const GameObject* go = c->GetGameObject();
    return go && (mask & (1 << go->Layer())) != 0;
}

// Narrow phase of one ray against one candidate object.
void RayAgainst(btCollisionObject* obj, const btTransform& from, const btTransform& to, int mask,
                bool hitTriggers, ClosestRay& cb) {
    // There are two kinds of object: one whose info names a single collider, and a body whose
    // compound holds one collider per child. Both paths share cb, so a later candidate has to be
    // at least as near as the best hit so far.
    const ObjectInfo* info = InfoOf(obj);
    if (!info) return;
    btVector3 delta = to.getOrigin() - from.getOrigin();
    if (info->collider) {
        Collider* c = info->collider;
        if (c->IsTrigger() && !hitTriggers) return;
        if (!LayerInMask(c, mask)) return;
        const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
        // The box test is far cheaper than the narrow phase and sorts out objects the broadphase
        // reported without the ray meeting their box, which is common when one query serves a
        // whole group of rays.
        if (proxy && !SegmentHitsBox(from.getOrigin(), delta, proxy->m_aabbMin, proxy->m_aabbMax)) return;
        cb.current = c;
        cb.basis = obj->getWorldTransform().getBasis();
        btCollisionWorld::rayTestSingle(from, to, obj, obj->getCollisionShape(), obj->getWorldTransform(),
                                        cb);
        return;
    }
    const btCollisionShape* shape = obj->getCollisionShape();
    if (!shape || !shape->isCompound()) return;
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound->getChildShape(i);
        Collider* c = ColliderOfShape(child);
        if (!c || !LayerInMask(c, mask)) continue;
        // The child's pose is relative to the body, so the two transforms are joined to get its
        // place in the world. The box test, the ray test and the normal's basis all use this one.
        btTransform world = obj->getWorldTransform() * compound->getChildTransform(i);
        btVector3 mn, mx;
        child->getAabb(world, mn, mx);
        if (!SegmentHitsBox(from.getOrigin(), delta, mn, mx)) continue;
        cb.current = c;
        cb.basis = world.getBasis();
        btCollisionWorld::rayTestSingle(from, to, obj, child, world, cb);
    }
}

// Whether a ray of `mask` (triggers not hit) could hit anything of the object.
bool MaySee(btCollisionObject* obj, int mask) {
    const ObjectInfo* info = InfoOf(obj);
    if (!info) return false;
    if (info->collider) return !info->collider->IsTrigger() && LayerInMask(info->collider, mask);
    const btCollisionShape* shape = obj->getCollisionShape();
    if (!shape || !shape->isCompound()) return false;
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const Collider* c = ColliderOfShape(compound->getChildShape(i));
        if (c && LayerInMask(c, mask)) return true;
    }
    return false;
}

// Compares with the first ray of the group, so that one must be cast; rays that are not cast do
// not matter. A false answer only costs speed, because RayAgainst checks the mask for each ray
// anyway.
bool SameMask(const std::vector<PhysicsWorld::BatchRay>& rays, std::span<const RaycastCommand> commands,
              size_t start, size_t end) {
    for (size_t i = start + 1; i < end; ++i)
        if (rays[i].cast && commands[i].layerMask != commands[start].layerMask) return false;
    return rays[start].cast;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit* hit) {
    Sync();
    Vector3 dir = direction.normalized();
    // Written as a negation so that a NaN distance is refused as well as zero and negative ones.
    if (dir == Vector3::zero() || !(maxDistance > 0)) return false;
    // The cap turns an infinite distance into a finite end point.
    float length = std::min(maxDistance, 1e5f);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    candidates_.clear();
    CollectRay collect;
    collect.out = &candidates_;
    btVector3 d = ToBt(dir);
    // A zero component gets a huge number instead of a division by zero.
    collect.m_rayDirectionInverse =
        btVector3(d[0] == 0 ? BT_LARGE_FLOAT : 1 / d[0], d[1] == 0 ? BT_LARGE_FLOAT : 1 / d[1],
                  d[2] == 0 ? BT_LARGE_FLOAT : 1 / d[2]);
    collect.m_signs[0] = collect.m_rayDirectionInverse[0] < 0;
    collect.m_signs[1] = collect.m_rayDirectionInverse[1] < 0;
    collect.m_signs[2] = collect.m_rayDirectionInverse[2] < 0;
    // The direction has unit length, so the limit along the ray is simply its length.
    collect.m_lambda_max = length;
    broadphase_->rayTest(from, to, collect);
    ClosestRay cb;
    btTransform tf(btMatrix3x3::getIdentity(), from), tt(btMatrix3x3::getIdentity(), to);
    for (btCollisionObject* o : candidates_) RayAgainst(o, tf, tt, layerMask, hitTriggers, cb);
    if (!cb.hitCollider) return false;
    // A caller that only wants a yes or no may pass null. On a miss the struct is left untouched.
    if (hit) {
        hit->collider = cb.hitCollider;
        // Bullet's fraction runs from 0 at the start to 1 at the end: 0.25 on a ray of 40 is a
        // distance of 10.
        hit->distance = cb.m_closestHitFraction * length;
        hit->point = origin + dir * hit->distance;
        // A normal of almost no length is passed on as it is, since normalizing it would divide by
        // nearly zero.
        hit->normal = FromBt(cb.normal.fuzzyZero() ? cb.normal : cb.normal.normalized());
        hit->triangleIndex = cb.triangle;
    }
    return true;
}

void PhysicsWorld::RaycastBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> results) {
    Sync();
    // The shorter span decides; results beyond it are not written.
    const size_t count = std::min(commands.size(), results.size());
    // Each command's direction, length and end points, worked out once for grouping and casting.
    batchRays_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const RaycastCommand& c = commands[i];
        BatchRay& ray = batchRays_[i];
        ray.direction = c.direction.normalized();
        ray.cast = !(ray.direction == Vector3::zero() || !(c.distance > 0));
        // The remaining fields may still hold values from an earlier batch, so the code below must
        // check cast before reading them.
        if (!ray.cast) continue;
        ray.length = std::min(c.distance, 1e5f);
        ray.from = ToBt(c.from);
        ray.to = ToBt(c.from + ray.direction * ray.length);
    }
    size_t start = 0;
    while (start < count) {
        // Group neighbouring rays whose joint box stays small: one broadphase query serves them all.
        btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
        float longest = 0;
        size_t end = start;
        for (; end < count; ++end) {
            const BatchRay& ray = batchRays_[end];
            // A ray that is not cast joins the group without widening its box. It still needs its
            // place in the range so that its result is reset.
            if (!ray.cast) continue;
            btVector3 nmn = mn, nmx = mx;
            nmn.setMin(ray.from);
            nmn.setMin(ray.to);
            nmx.setMax(ray.from);
            nmx.setMax(ray.to);
            float newLongest = std::max(longest, ray.length);
            btVector3 ext = nmx - nmn;
            float limit = std::max(1.0f, 2.5f * newLongest);
            // Three rays of 0.5 pointing down at x = 0, 1 and 1.5 have a limit of 1.25: the first
            // two span 1 and share a group, the third would make it 1.5 and starts the next. The
            // first ray of a group is taken whatever its size.
            if (end > start && ext[ext.maxAxis()] > limit) break;
            mn = nmn;
            mx = nmx;
            longest = newLongest;
        }
        if (end == start) end = start + 1;
        candidates_.clear();
        triangles_.clear();
        // One mesh (the usual ground) is read from its cache entry as it stands; more are joined.
        const std::vector<Triangle>* groupTriangles = &triangles_;
        bool anyObject = false;
        // Zero means that no ray of the group is cast, so there is nothing to look for.
        if (longest > 0) {
            CollectObjects collect;
            collect.out = &candidates_;
            broadphase_->aabbTest(mn, mx, collect);
            // Static meshes: fetch the triangles inside the group's box once, test rays against them below.
            for (btCollisionObject*& o : candidates_) {
                const ObjectInfo* info = InfoOf(o);
                // These stay in the candidate list for RayAgainst, which does its own filtering.
                // Only a single non-trigger collider with a concave shape takes the triangle
                // route.
                if (!info || !info->collider || info->collider->IsTrigger()) {
                    anyObject = true;
                    continue;
                }
                const btCollisionShape* shape = o->getCollisionShape();
                if (!shape || !shape->isConcave()) {
                    anyObject = true;
                    continue;
                }
                btTransform inv = o->getWorldTransform().inverse();
                btVector3 lmn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), lmx = -lmn;
                // The tree is searched in the mesh's own space, so all eight corners are moved
                // there and boxed again; two corners would not do for a rotated mesh. The bits of
                // the counter choose the sides: 5 is max x, min y, max z.
                for (int corner = 0; corner < 8; ++corner) {
                    btVector3 p((corner & 1) ? mx.x() : mn.x(), (corner & 2) ? mx.y() : mn.y(),
                                (corner & 4) ? mx.z() : mn.z());
                    btVector3 l = inv * p;
                    lmn.setMin(l);
                    lmx.setMax(l);
                }
                // A further mesh has turned up while the list still points at a cache entry, so
                // the first mesh's triangles have to move into the shared list.
                if (groupTriangles != &triangles_) {
                    // Copied before the next gather can reuse the entry.
                    triangles_.assign(groupTriangles->begin(), groupTriangles->end());
                    groupTriangles = &triangles_;
                }
                const std::vector<Triangle>& gathered = GatherTriangles(*o, info->collider, lmn, lmx);
                // With nothing to join, the cache entry is used directly and the copy saved. The
                // reference holds only until the next GatherTriangles call, which may refill that
                // entry.
                if (triangles_.empty())
                    groupTriangles = &gathered;
                else
                    triangles_.insert(triangles_.end(), gathered.begin(), gathered.end());
                o = nullptr;  // done through the triangle list
            }
            // Rays of one mask (a wheel's fan): drop the objects none of them can hit, once for all.
            if (anyObject && SameMask(batchRays_, commands, start, end)) {
                // Cleared and worked out again: it ends up true only if some candidate is left
                // that the mask can see. Meshes already handled are null by now and do not count.
                anyObject = false;
                const int mask = commands[start].layerMask;
                for (btCollisionObject*& o : candidates_)
                    if (o && !MaySee(o, mask))
                        o = nullptr;
                    else if (o)
                        anyObject = true;
            }
        }
        for (size_t i = start; i < end; ++i) {
            const RaycastCommand& c = commands[i];
            const BatchRay& ray = batchRays_[i];
            RaycastHit& r = results[i];
            // Field by field: a whole-struct store right after building it stalls on the copy.
            r.collider = nullptr;
            r.distance = 0;
            r.point = Vector3::zero();
            r.normal = Vector3::zero();
            r.triangleIndex = -1;
            // The result has been reset to a miss by this point, so leaving early is enough for a
            // ray that is not cast.
            if (!ray.cast) continue;
            ClosestRay cb;
            if (anyObject) {
                // An identity basis as it stands: building it from a quaternion costs a division per ray.
                const btTransform tf(btMatrix3x3::getIdentity(), ray.from);
                const btTransform tt(btMatrix3x3::getIdentity(), ray.to);
                for (btCollisionObject* o : candidates_)
                    if (o) RayAgainst(o, tf, tt, c.layerMask, false, cb);
            }
            const btVector3 from = ray.from, delta = ray.to - from;
            // Möller–Trumbore, both sides; the normal keeps the triangle's own winding. Every test
            // of a triangle is worked out and joined without branching: which triangle contains
            // the ray's point is a coin toss for the branch predictor.
            const std::vector<Triangle>& triangles = *groupTriangles;
            // Starts from the best hit among the other objects, or 1 if there was none, so a
            // triangle only counts if it is at least as near.
            float nearest = cb.m_closestHitFraction;
            int best = -1;
            const Collider* layerOf = nullptr;
            bool layerOk = false;
            for (size_t k = 0; k < triangles.size(); ++k) {
                const Triangle& t = triangles[k];
                // The triangles of one mesh lie together in the list, so the layer is looked up
                // once per mesh and not once per triangle.
                if (t.collider != layerOf) {
                    layerOf = t.collider;
                    layerOk = LayerInMask(t.collider, c.layerMask);
                }
                const btVector3& e1 = t.e1;
                const btVector3& e2 = t.e2;
                const btVector3 p = delta.cross(e2);
                const float det = e1.dot(p);
                // For a ray parallel to the triangle this may be infinite or NaN. That does no
                // harm, because the test on det below throws the triangle out whatever u, v and f
                // have become.
                const float inv = 1.0f / det;
                const btVector3 s0 = from - t.a;
                const float u = s0.dot(p) * inv;
                const btVector3 q = s0.cross(e1);
                const float v = delta.dot(q) * inv;
                // Since delta is the whole segment and not a unit vector, this is a fraction of
                // the ray's length and can be compared directly with Bullet's hit fraction.
                const float f = e2.dot(q) * inv;
                const bool take = layerOk & !(std::fabs(det) < 1e-12f) & !(u < 0) & !(u > 1) & !(v < 0) &
                                  !(u + v > 1) & !(f < 0) & !(f > nearest);
                nearest = take ? f : nearest;
                best = take ? static_cast<int>(k) : best;
            }
            // A triangle won, so it replaces whatever object hit was there. The normal is worked
            // out only here, once per ray.
            if (best >= 0) {
                const Triangle& t = triangles[static_cast<size_t>(best)];
                cb.m_closestHitFraction = nearest;
                cb.hitCollider = t.collider;
                cb.normal = t.e1.cross(t.e2);
                cb.triangle = t.index;
            }
            if (!cb.hitCollider) continue;
            r.collider = cb.hitCollider;
            r.distance = cb.m_closestHitFraction * ray.length;
            r.point = c.from + ray.direction * r.distance;
            r.normal = FromBt(cb.normal.fuzzyZero() ? cb.normal : cb.normal.normalized());
            r.triangleIndex = cb.triangle;
        }
        start = end;
    }
}

// Returns the mesh's triangles near the box, from the cache if an entry covers it. The box is in
// the object's own space, the triangles are in world space. The returned reference may be
// overwritten by the next call.
const std::vector<PhysicsWorld::Triangle>& PhysicsWorld::GatherTriangles(const btCollisionObject& object,
                                                                         Collider* collider,
                                                                         const btVector3& min,
                                                                         const btVector3& max) {
    // The tree returns the triangles of a larger box as a superset, in the same order, so a ray
    // finds the same nearest hit in either list.
    const btTransform& world = object.getWorldTransform();
    // The stored triangles are in world space, so the pose is part of the key. It is compared bit
    // by bit: the slightest movement of the object means gathering anew.
    float key[12];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) key[row * 3 + column] = world.getBasis()[row][column];
    for (int i = 0; i < 3; ++i) key[9 + i] = world.getOrigin()[i];
    const btCollisionShape* shape = object.getCollisionShape();
    GatherCacheEntry* entry = nullptr;
    for (GatherCacheEntry& e : gatherCache_) {
        // Where first: most entries are the same ground at another wheel.
        if (!(e.min.x() <= min.x() && e.min.y() <= min.y() && e.min.z() <= min.z() && e.max.x() >= max.x() &&
              e.max.y() >= max.y() && e.max.z() >= max.z()))
            continue;
        // The same object may have been given another shape, or its geometry may have changed, so
        // the box and the address alone do not prove that an entry still fits.
        if (e.object != &object || e.shape != shape || e.geometry != geometryVersion_) continue;
        if (std::memcmp(e.world, key, sizeof key) != 0) continue;
        entry = &e;
        break;
    }
    if (!entry) {
        // With no match, the entry that has gone unused the longest is overwritten.
        entry = &gatherCache_[0];
        for (GatherCacheEntry& e : gatherCache_)
            if (e.lastUse < entry->lastUse) entry = &e;
        const btVector3 extent = max - min;
        // Gathers more than was asked for, so that a box that has moved a little still fits. A box
        // of 2 x 1 x 2 gets a margin of 1 and is stored as 4 x 3 x 4; it can then shift by up to 1
        // along each axis without a new query.
        const float margin = 0.5f * extent[extent.maxAxis()];
        const btVector3 pad(margin, margin, margin);
        entry->object = &object;
        entry->shape = shape;
        std::memcpy(entry->world, key, sizeof key);
        entry->geometry = geometryVersion_;
        entry->min = min - pad;
        entry->max = max + pad;
        entry->triangles.clear();
        CollectTriangles collect;
        collect.out = &entry->triangles;
        collect.world = &world;
        collect.collider = collider;
        // The cast relies on the caller having checked isConcave. The padded box is passed, so the
        // list really covers the bounds stored in the entry.
        static_cast<const btConcaveShape*>(shape)->processAllTriangles(&collect, entry->min, entry->max);
    }
    // A running count of calls serves as the clock for choosing which entry to replace.
    entry->lastUse = ++gatherUses_;
    return entry->triangles;
}

// The broadphase finds the objects whose boxes meet the box around the sphere; the closest point
// of each collider then decides. Returns how many entries of results were written and stops once
// they are full.
int PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers,
                                std::span<Collider*> results) {
    Sync();
    // A radius of zero is allowed and asks what lies at the point itself; a negative or NaN radius
    // finds nothing.
    if (results.empty() || !(radius >= 0)) return 0;
    candidates_.clear();
    CollectObjects collect;
    collect.out = &candidates_;
    btVector3 c = ToBt(center), r(radius, radius, radius);
    broadphase_->aabbTest(c - r, c + r, collect);
    int found = 0;
    float r2 = radius * radius;
    // Returns false only when the last free slot has just been filled. A collider that is passed
    // over returns true, meaning the search goes on.
    auto consider = [&](Collider* col) {
        if (!col || col->IsDestroyed() || !col->registered_) return true;
        if (col->isTrigger_ && !hitTriggers) return true;
        if (!LayerInMask(col, layerMask)) return true;
        // Squares are compared to save the root: for a radius of 2 the limit is 4. A collider that
        // just touches the sphere is included.
        if ((col->ClosestPoint(center) - center).sqrMagnitude() > r2) return true;
        // A collider reached more than once, for example through several child shapes, is listed
        // only once.
        for (int i = 0; i < found; ++i)
            if (results[i] == col) return true;
        results[found++] = col;
        return found < static_cast<int>(results.size());
    };
    for (btCollisionObject* o : candidates_) {
        const ObjectInfo* info = InfoOf(o);
        if (!info) continue;
        if (info->collider) {
            if (!consider(info->collider)) break;
            continue;
        }
        const btCollisionShape* shape = o->getCollisionShape();
        if (!shape || !shape->isCompound()) continue;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        // Carries the stop out of the inner loop, since a break there would end only the children
        // of this one body.
        bool full = false;
        for (int i = 0; i < compound->getNumChildShapes() && !full; ++i)
            full = !consider(ColliderOfShape(compound->getChildShape(i)));
        if (full) break;
    }
    return found;
}

}  // namespace hitch::platform
