/*
 * Holds each object's local pose and its links in the hierarchy, and derives world values from
 * them on demand. The pose setters and SetParent write the local fields and then call MarkDirty,
 * which invalidates the caches of the whole subtree, raises pose versions, queues pose reports and
 * notifies listening components. The const getters refill the matrix and rotation caches when next
 * asked. Watches and reports are tracked by two file-wide counters that each transform compares
 * with its own copies, so ending all watches or starting a new round of reports touches no
 * transform.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRuntime.h"
#include "platform/core/SceneRegistry.h"

namespace hitch::platform {

namespace {
// Both counters start at 1 while the members start at 0, so a new transform is neither watched nor
// taken as already reported.
uint32_t watchGeneration = 1;
uint64_t reportRound = 1;

std::vector<Transform*>& Reports() {
    static std::vector<Transform*> reports = [] {
        std::vector<Transform*> v;
        v.reserve(1024);  // a busy level's moving parts: reporting never allocates in play
        return v;
    }();
    return reports;
}
}  // namespace

Transform::Transform() = default;

Transform::~Transform() {
    // Only a watched transform that reported in the current round can be on the list, so others
    // skip the search. Leaving the entry in would hand the watcher a dangling pointer.
    if (PoseWatched() && reportRound_ == reportRound) {
        auto& reports = Reports();
        reports.erase(std::remove(reports.begin(), reports.end(), this), reports.end());
    }
}

void Transform::WatchPose(uint32_t tag) {
    watchTag_ = tag;
    watchGeneration_ = watchGeneration;
}

bool Transform::PoseWatched() const {
    return watchGeneration_ == watchGeneration;
}

void Transform::UnwatchAllPoses() {
    ++watchGeneration;
    ClearPoseReports();
}

uint32_t Transform::PoseWatchGeneration() {
    return watchGeneration;
}

const std::vector<Transform*>& Transform::PoseReports() {
    return Reports();
}

void Transform::ClearPoseReports() {
    // Makes every reportRound_ out of date, so that watched transforms can report again. Clearing
    // the list alone would keep those already reported off it for good.
    ++reportRound;
    Reports().clear();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The range is that of the list without this transform. With children A, B, C, moving A to 2
    // leaves B, C, clamps to 0..2 and gives B, C, A. SetAsLastSibling passes the full count, 3,
    // and relies on this clamp.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, and SetParent relies on that to refuse making one its
// own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Takes the first living child that matches each part and never backtracks: if two children are
// named "a" and only the second has a "b", "a/b" gives null. An empty path gives this transform
// itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (!c->IsDestroyed() && c->GetGameObject()->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || IsDestroyed()) return;
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("Cannot parent '" + GetGameObject()->Name() + "' under its own descendant");
        return;
    }
    // Read before detaching, because these values depend on the old chain of parents.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        // A child belongs to its parent's scene, so the object moves along when the two differ.
        // Moving to the root leaves the scene as it is.
        Scene* scene = parent->GetGameObject()->GetScene();
        if (scene != GetGameObject()->GetScene()) SceneRegistry::MoveObjects(GetGameObject(), scene);
    }
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = Quaternion::Inverse(parent_->Rotation()) * worldRot;
            // Undone per axis: a world scale of 6 under a parent scale of 2 becomes a local 3. A
            // parent axis of 0 cannot be divided out, so the local scale there becomes 0.
            const Vector3 ps = parent_->LossyScale();
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkDirty(true);
    // A root has no parent to switch it off, so it is updated as if under an active one.
    GetGameObject()->UpdateActiveInHierarchy(parent_ ? parent_->GetGameObject()->ActiveInHierarchy() : true);
}

void Transform::MarkDirty(bool notify) {
    // There is no early return for a transform that is already dirty: each write must still raise
    // the version and notify, here and in every descendant.
    worldDirty_ = true;
    rotationDirty_ = true;
    ++poseVersion_;
    // Recording the round before queuing keeps a transform on the list once, however often it
    // moves until the next clear.
    if (watchGeneration_ == watchGeneration && reportRound_ != reportRound) {
        reportRound_ = reportRound;
        Reports().push_back(this);
    }
    if (notify) {
        // Whether any component listens, kept while the components stay the same (components
        // say so when they are made): a pose write then visits none of a listener-free object's.
        const GameObject* go = GetGameObject();
        if (!listenersKnown_ || listenersAt_ != go->ComponentsVersion()) {
            hasListeners_ = false;
            for (const auto& c : go->components_) hasListeners_ = hasListeners_ || c->wantsTransformChanged;
            listenersAt_ = go->ComponentsVersion();
            listenersKnown_ = true;
        }
        if (hasListeners_)
            for (auto& c : GetGameObject()->components_)
                if (c->wantsTransformChanged && !c->IsDestroyed())
                    ObjectRuntime::GuardCall(c.get(), "OnTransformChanged", &Component::OnTransformChanged);
    }
    for (Transform* child : children_) child->MarkDirty(notify);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty(true);
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkDirty(true);
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty(true);
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = p;
    localRotation_ = q.normalized();
    // One call after both writes, so listeners hear once and see the complete pose.
    MarkDirty(true);
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (worldDirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // The recursion refreshes any dirty ancestor on the way. The caller gets a reference to
        // the cache, which a later recomputation overwrites; copy it to keep a value across pose
        // changes.
        localToWorld_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return localToWorld_;
}

Vector3 Transform::Position() const {
    if (!parent_) return localPosition_;
    return LocalToWorldMatrix().GetPosition();
}

Quaternion Transform::Rotation() const {
    if (!parent_) return localRotation_;
    if (rotationDirty_) {
        // Multiplied up the chain in this order every time: a cached parent's rotation would
        // round differently.
        Quaternion q = localRotation_;
        for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
        rotation_ = q;
        rotationDirty_ = false;
    }
    return rotation_;
}

// A plain per-axis product up the chain, (3, 1, 1) under (2, 1, 1) giving (6, 1, 1). Rotations
// between the levels are ignored, so it is only approximate when a rotated child sits under a
// non-uniform scale.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
    return s;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // An unscaled root needs only its rotation and offset undone, which spares building and
    // inverting a matrix.
    if (!parent_ && localScale_ == Vector3::one())
        return Quaternion::Inverse(localRotation_) * (p - localPosition_);
    return LocalToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return LocalToWorldMatrix().inverse().MultiplyVector(v);
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty(true);
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q).normalized();
    MarkDirty(true);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q).normalized();
    MarkDirty(true);
}

void Transform::SetPositionAndRotationSilently(Vector3 p, Quaternion q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q).normalized();
    // The false is passed down, so descendants stay silent too. Caches, pose versions and reports
    // are updated as for any other write.
    MarkDirty(false);
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 dir = worldPosition - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // Self moves along this transform's own axes but in world units, as TransformDirection applies
    // no scale.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulerDeg, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left of the world rotation.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * Rotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDeg, axis));
    else
        SetRotation(Quaternion::AngleAxis(angleDeg, axis) * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // The offset from the point is turned and added back: from (3, 0, 0), half a turn about the y
    // axis through (1, 0, 0) takes the offset (2, 0, 0) to (-2, 0, 0) and the position to (-1, 0,
    // 0).
    SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

}  // namespace hitch::platform
