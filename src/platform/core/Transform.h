#pragma once
#include <string_view>
#include <vector>
#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"

namespace hitch::platform {

enum class Space { World, Self };

/// Position, rotation and scale of a game object and its place in the hierarchy.
/// World values are derived from the local ones and cached until something above changes.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;
    bool CanBeDisabled() const final { return false; }

    // Hierarchy
    Transform* Parent() const { return parent_; }
    /// Re-parents; keeps the world pose when worldPositionStays. Null parent moves to the root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Root();
    bool IsChildOf(const Transform* ancestor) const;
    /// Child by name; a path "a/b/c" walks down the hierarchy.
    Transform* Find(std::string_view path) const;

    // Local pose
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 LocalEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

    // World pose
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 EulerAngles() const { return Rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;
    Vector3 Forward() const { return Rotation() * Vector3::forward(); }
    Vector3 Right() const { return Rotation() * Vector3::right(); }
    Vector3 Up() const { return Rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().inverse(); }

    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    /// Rotation only (no scale).
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
    /// Rotation and scale, no translation.
    Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const;

    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.Position(), worldUp);
    }
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDeg, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angleDeg, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);

    /// Counts pose writes to this transform or an ancestor; lets systems detect changes.
    uint64_t PoseVersion() const { return poseVersion_; }

    /// Writes the world pose without OnTransformChanged notices (physics writing back).
    void SetPositionAndRotationSilently(Vector3 p, Quaternion q);

    // Pose reports, for one watcher (the render list): a watched transform puts itself once on
    // PoseReports() at its first pose change (its own or an ancestor's) after the reports were
    // last cleared, so that the watcher visits what moved instead of everything it watches.
    /// Watches this transform under the watcher's tag until UnwatchAllPoses.
    void WatchPose(uint32_t tag);
    /// Whether this transform is watched, and under which tag.
    bool PoseWatched() const;
    uint32_t PoseWatchTag() const { return watchTag_; }
    /// Ends every watch and clears the reports, visiting no transform.
    static void UnwatchAllPoses();
    /// Changes with every UnwatchAllPoses: a watcher that finds another number lost its watches.
    static uint32_t PoseWatchGeneration();
    /// Watched transforms whose pose changed since the reports were last cleared.
    static const std::vector<Transform*>& PoseReports();
    static void ClearPoseReports();

private:
    friend class GameObject;
    friend class ObjectRuntime;
    void MarkDirty(bool notify);
    void DetachFromParent();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4x4 localToWorld_;
    mutable Quaternion rotation_;  ///< world rotation, as last computed while rotationDirty_ was false
    mutable bool worldDirty_ = true;
    mutable bool rotationDirty_ = true;
    uint64_t poseVersion_ = 0;
    uint32_t watchTag_ = 0;
    uint32_t watchGeneration_ = 0;  ///< watched while it equals the watches' generation
    uint64_t reportRound_ = 0;      ///< on PoseReports() while it equals the reports' round
    uint32_t listenersAt_ = 0;      ///< the object's components version hasListeners_ was taken at
    bool listenersKnown_ = false;
    bool hasListeners_ = false;  ///< a component of the object wants OnTransformChanged
};

}  // namespace hitch::platform
