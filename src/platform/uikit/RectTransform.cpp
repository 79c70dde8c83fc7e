/*
 * Derives rectangles from anchors, pivot and size delta, and converts between the stored local
 * position and the anchored position. Rectangles are not cached: GetRect asks the parent for its
 * rectangle, and so on up the chain of rect parents. Changes to the layout fields go through
 * ChangeRect, which restores this object's anchored position and then repairs the children, whose
 * stored local positions would otherwise belong to the old rectangle.
 */
#include "platform/uikit/RectTransform.h"

namespace hitch::platform {

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(Parent())) return p->GetRect();
    return {};
}

// The anchors' span of the parent plus the size delta. Parent width 400, anchors 0 and 1 and size
// delta -160 give width 240; pivot 0.5 then puts the left edge at -120.
Rect RectTransform::RectFor(Rect pr) const {
    const float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    const float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

// The pivot picks a point between the two anchors, in the parent's local space. For a parent from
// x -200 with width 400, anchors 0.25 and 0.75 and pivot 0 give -200 + 400 * 0.25 = -100.
Vector2 RectTransform::AnchorReference(Rect pr) const {
    // The point the pivot sits on when the anchored position is zero.
    const float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    const float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3 lp = LocalPosition();
    return Vector2(lp.x, lp.y) - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    const Vector2 ref = AnchorReference(ParentRect());
    const Vector3 lp = LocalPosition();
    SetLocalPosition({ref.x + v.x, ref.y + v.y, lp.z});
}

Vector3 RectTransform::AnchoredPosition3D() const {
    const Vector2 a = AnchoredPosition();
    return {a.x, a.y, LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    const Vector2 ref = AnchorReference(ParentRect());
    SetLocalPosition({ref.x + v.x, ref.y + v.y, v.z});
}

// The old rectangle and anchored position must be read before the change, since both are computed
// from the fields it alters.
template <class F>
void RectTransform::ChangeRect(F&& change) {
    const Rect oldRect = GetRect();
    const Vector2 anchored = AnchoredPosition();
    change();
    SetAnchoredPosition(anchored);
    ReanchorChildren(oldRect);
}

void RectTransform::ReanchorChildren(Rect oldRect) {
    for (Transform* child : Children())
        if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->Reanchor(oldRect);
}

// The parent already has its new rectangle here, so the anchored position has to be recovered with
// the old one. SetAnchoredPosition then applies it against the new one.
void RectTransform::Reanchor(Rect oldParentRect) {
    const Rect oldRect = RectFor(oldParentRect);
    const Vector3 lp = LocalPosition();
    const Vector2 anchored = Vector2(lp.x, lp.y) - AnchorReference(oldParentRect);
    const Rect newRect = GetRect();
    SetAnchoredPosition(anchored);
    // Children depend on this rectangle alone, not on where it sits, so the recursion can stop
    // when it is unchanged.
    if (oldRect != newRect) ReanchorChildren(oldRect);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    ChangeRect([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    ChangeRect([&] { anchorMax_ = v; });
}
void RectTransform::SetPivot(Vector2 v) {
    ChangeRect([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    ChangeRect([&] { sizeDelta_ = v; });
}

Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size delta
// 100 and anchored position 0, going from -50 to -30 makes the size delta 80 and the anchored
// position 10, so the far edge stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - OffsetMin();
    const Vector2 anchored = AnchoredPosition();
    ChangeRect([&] { sizeDelta_ -= offset; });
    SetAnchoredPosition(anchored + Vector2::Scale(offset, Vector2::one() - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - OffsetMax();
    const Vector2 anchored = AnchoredPosition();
    ChangeRect([&] { sizeDelta_ += offset; });
    SetAnchoredPosition(anchored + Vector2::Scale(offset, pivot_));
}

// Solves RectFor for the size delta: size 300 under a 400 wide parent with anchors 0 and 1 needs
// -100. The result holds for the parent's present size; with stretched anchors, a later parent
// resize changes it.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect pr = ParentRect();
    Vector2 sd = sizeDelta_;
    if (axis == 0)
        sd.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = GetRect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4& m = LocalToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

}  // namespace hitch::platform
